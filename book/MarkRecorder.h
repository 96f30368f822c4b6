#pragma once

#include "book/QuizDirection.h"

#include <cstdint>
#include <optional>
#include <string>

namespace sumire {

class Question;

// Where a quiz keeps the marks it counts, beyond the book's own counts: the learning record.
class MarkRecorder {
public:
    virtual ~MarkRecorder() = default;

    // Records the mark of question `index` of the book at `bookPath`; returns the message to tell the learner when
    // the record has just failed, nothing otherwise. A record that fails never stops the quiz.
    virtual std::optional<std::string> recordMark(const std::string& bookPath, std::int32_t index,
                                                  const Question& question, QuizDirection direction,
                                                  bool right) noexcept = 0;
    // Takes back the last mark recorded, when it is the mark of question `index` in `direction` marked `right`;
    // returns the message to tell the learner when the record has just failed, nothing otherwise.
    virtual std::optional<std::string> takeBackMark(std::int32_t index, QuizDirection direction,
                                                    bool right) noexcept = 0;
};

} // namespace sumire
