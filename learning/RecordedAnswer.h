#pragma once

#include "book/QuizDirection.h"

#include <cstdint>
#include <string>

namespace sumire {

// One marked answer as the learning record keeps it.
struct RecordedAnswer {
    // Seconds since the epoch, and the local calendar day it fell on (LocalDay).
    std::int64_t time = 0;
    std::int32_t day = 0;
    // The book's path under the data directory (ProgramFolder::bookKey).
    std::string book;
    // The 0-based index the question had when it was answered, and the digest of its texts then.
    std::int32_t index = 0;
    std::uint64_t digest = 0;
    QuizDirection direction = QuizDirection::Forward;
    bool right = false;

    bool operator==(const RecordedAnswer&) const = default;
};

// The answers of one day, and how many of them were right.
struct DayFigure {
    std::int32_t day = 0;
    std::uint32_t answers = 0;
    std::uint32_t right = 0;

    bool operator==(const DayFigure&) const = default;
};

// A question as the record names it: the index it had when it was answered and the digest of its texts then.
struct RecordedQuestion {
    std::int32_t index = 0;
    std::uint64_t digest = 0;

    bool operator==(const RecordedQuestion&) const = default;
};

} // namespace sumire
