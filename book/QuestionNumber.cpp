/*
 * Turns a 0-based index into the 1-based question name used in messages.
 */
#include "book/QuestionNumber.h"

namespace sumire {

std::string QuestionNumber::of(std::int32_t index)
{
    // Widened before 1 is added, so the largest 32-bit index cannot overflow.
    return "問題番号" + std::to_string(std::int64_t{index} + 1) + "の問題";
}

} // namespace sumire
