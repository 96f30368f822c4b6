#pragma once

#include "learning/Fsrs.h"

#include <cstdint>

namespace sumire {

// Where a question stands in its schedule: never answered, in its first steps of minutes, reviewed after days,
// or back in a step of minutes after it was forgotten.
enum class ReviewState : std::int32_t { New = 0, Learning = 1, Review = 2, Relearning = 3 };

// One question's schedule in one direction. Times are the learner's wall-clock seconds (LocalTime::wall).
struct ReviewCard {
    ReviewState state = ReviewState::New;
    // The learning or relearning step it is at.
    std::int32_t step = 0;
    MemoryState memory;
    std::int64_t due = 0;
    std::int64_t lastAnswer = 0;
    // When it stopped being new: the day's limit of new questions counts these.
    std::int64_t firstAnswer = 0;
    // Days from the last answer to the due time; 0 in a step of minutes.
    std::int32_t interval = 0;
    std::int32_t lapses = 0;

    bool operator==(const ReviewCard&) const = default;
};

} // namespace sumire
