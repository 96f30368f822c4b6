#pragma once

#include <cstdint>

namespace sumire {

// The questions a quiz asks from: `count` questions from the 0-based `first` on, and whether the
// answers are counted.
struct QuizRange {
    std::int32_t first = 0;
    std::int32_t count = 0;
    bool counting = true;

    bool operator==(const QuizRange&) const = default;
};

} // namespace sumire
