#pragma once

#include "book/QuizDirection.h"
#include "book/QuizRange.h"

#include <cstdint>
#include <optional>

namespace sumire {

// What chooses the next question under the condition Review, in place of the random start and scan: the
// learner's schedule of reviews, which lives above the book.
class QuizQueue {
public:
    virtual ~QuizQueue() = default;
    // The next question of `range` to ask in `direction`, or none when nothing is left for now.
    virtual std::optional<std::int32_t> pick(const QuizRange& range, QuizDirection direction) = 0;
    // What is left of `range` in `direction` for now: the questions due, and the new ones still allowed.
    struct Left {
        std::int32_t due = 0;
        std::int32_t fresh = 0;
    };
    virtual Left left(const QuizRange& range, QuizDirection direction) const = 0;
};

} // namespace sumire
