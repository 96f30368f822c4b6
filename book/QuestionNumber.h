#pragma once

#include <cstdint>
#include <string>

namespace sumire {

// The one way every message names a question, as the program's own messages do: "問題番号3の問題".
class QuestionNumber {
public:
    // For the 0-based `index`.
    static std::string of(std::int32_t index);
};

} // namespace sumire
