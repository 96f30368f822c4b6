/*
 * Turns one question and its index record into text for people or into JSON. Both ways read a
 * side's text through text(), which converts it from cp932 to UTF-8 and its line breaks to LF.
 * What people see then passes through forTerminal, while JSON gets the converted text as it is.
 * The functions keep no state and return strings or write to the caller's JsonWriter.
 */
#include "cli/QuestionPrinter.h"

#include "content/Cp932.h"
#include "content/Utf8.h"
#include "import/LineBreaks.h"

#include <algorithm>

namespace sumire::cli {

namespace {

constexpr std::size_t kSummaryCharacters = 30;
constexpr const char* kNoText = "（問題文なし）";

// A book may come from someone else: control characters other than line breaks and tabs would be orders
// to the terminal, so people see them as U+FFFD. JSON escapes them instead.
std::string forTerminal(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        // Where char is signed, the bytes of a UTF-8 sequence are negative and would pass for
        // control characters without this cast.
        const auto byte = static_cast<unsigned char>(c);
        // Bytes from 0x80 up stay, so Japanese text is unharmed. An escape sequence such as ESC [
        // 2 J loses only its ESC and shows as U+FFFD followed by [2J.
        if ((byte < 0x20 && c != '\n' && c != '\t') || byte == 0x7F) {
            out += "\xEF\xBF\xBD";
        } else {
            out += c;
        }
    }
    return out;
}

bool hasUrl(const QuestionSide& side)
{
    // A side may have no supple at all, so the pointer is tested first; callers may use
    // side.supple once this is true.
    return side.supple && side.supple->HasUrl();
}

} // namespace

std::string QuestionPrinter::summary(std::int32_t number, const IndexRecord& record, const Question& question)
{
    std::string start = text(question.questionSide);
    if (start.empty()) {
        start = kNoText;
    }
    // One line a question: breaks and tabs inside the text become spaces.
    std::replace_if(
        start.begin(), start.end(), [](char c) { return c == '\n' || c == '\r' || c == '\t'; }, ' ');
    // Counted in characters, not bytes, so the cut cannot split a UTF-8 sequence. A text of 30
    // characters stays whole; one of 31 becomes its first 30 and an ellipsis.
    if (Utf8::characterCount(start) > kSummaryCharacters) {
        start = std::string(Utf8::firstCharacters(start, kSummaryCharacters)) + "…";
    }
    // The tabs in the text are already spaces, so a line has exactly three tabs and four fields.
    return std::to_string(number) + '\t' + std::to_string(record.rightCount) + '\t' +
           std::to_string(record.askedCount) + '\t' + forTerminal(start) + '\n';
}

std::string QuestionPrinter::details(std::int32_t number, const IndexRecord& record, const Question& question)
{
    return "問題番号: " + std::to_string(number) + "\n正解数: " + std::to_string(record.rightCount) +
           "\n出題数: " + std::to_string(record.askedCount) + "\n\n【問題】\n" + sideDetails(question.questionSide) +
           "\n【答え】\n" + sideDetails(question.answerSide);
}

void QuestionPrinter::json(JsonWriter& out, std::int32_t number, const IndexRecord& record, const Question& question)
{
    out.beginObject();
    out.key("number");
    out.value(std::int64_t{number});
    out.key("rightCount");
    out.value(std::int64_t{record.rightCount});
    out.key("askedCount");
    out.value(std::int64_t{record.askedCount});
    out.key("question");
    sideJson(out, question.questionSide);
    out.key("answer");
    sideJson(out, question.answerSide);
    out.endObject();
}

std::string QuestionPrinter::text(const QuestionSide& side)
{
    if (!side.hasText()) {
        return {};
    }
    return LineBreaks::toLf(Cp932::toUtf8(side.text->text()));
}

std::string QuestionPrinter::sideDetails(const QuestionSide& side)
{
    std::string out = side.hasText() ? forTerminal(text(side)) : kNoText;
    out += '\n';
    if (side.hasImage()) {
        out += "画像: " + std::to_string(side.image->width()) + " x " + std::to_string(side.image->height()) + "\n";
    }
    if (side.hasSound()) {
        out += "音声: " + std::to_string(side.sound->size()) + " バイト\n";
    }
    if (hasUrl(side)) {
        // The URL comes from the book as well, so it is filtered like the text.
        out += "URL: " + forTerminal(Cp932::toUtf8(side.supple->url())) + "\n";
    }
    return out;
}

void QuestionPrinter::sideJson(JsonWriter& out, const QuestionSide& side)
{
    out.beginObject();
    out.key("text");
    // The key is written either way, so an absent text is null and the object keeps its shape.
    side.hasText() ? out.value(text(side)) : out.null();
    out.key("image");
    if (side.hasImage()) {
        out.beginObject();
        out.key("width");
        out.value(std::int64_t{side.image->width()});
        out.key("height");
        out.value(std::int64_t{side.image->height()});
        out.endObject();
    } else {
        out.null();
    }
    out.key("sound");
    if (side.hasSound()) {
        out.beginObject();
        out.key("bytes");
        out.value(std::int64_t{side.sound->size()});
        out.endObject();
    } else {
        out.null();
    }
    out.key("url");
    hasUrl(side) ? out.value(Cp932::toUtf8(side.supple->url())) : out.null();
    out.endObject();
}

} // namespace sumire::cli
