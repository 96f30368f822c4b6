#pragma once

#include "book/IndexRecord.h"
#include "book/Question.h"
#include "storage/JsonWriter.h"

#include <cstdint>
#include <string>

namespace sumire::cli {

// How list and show put a question on standard output, for people and as JSON. Texts come out in UTF-8
// with LF line breaks.
class QuestionPrinter {
public:
    // One line of the list: number, right count, asked count and the start of the question text,
    // separated by tabs.
    static std::string summary(std::int32_t number, const IndexRecord& record, const Question& question);
    // Both sides in full, with the sizes of their image and sound and their URL.
    static std::string details(std::int32_t number, const IndexRecord& record, const Question& question);
    // The same as one JSON object; a content that is absent is null.
    static void json(JsonWriter& out, std::int32_t number, const IndexRecord& record, const Question& question);
    // The side's text as the tool shows it, or nothing when it has none.
    static std::string text(const QuestionSide& side);

private:
    static std::string sideDetails(const QuestionSide& side);
    static void sideJson(JsonWriter& out, const QuestionSide& side);
};

} // namespace sumire::cli
