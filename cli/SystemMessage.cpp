/*
 * Puts the reason SystemReason gives for an errno value into a Japanese sentence; only writing()
 * asks for the writing wording.
 */
#include "cli/SystemMessage.h"

#include "platform/posix/SystemReason.h"

namespace sumire::cli {

std::string SystemMessage::reason(int error, bool writing)
{
    return SystemReason::of(error, writing);
}

std::string SystemMessage::reading(int error)
{
    return "読み込めません (" + reason(error) + ")。";
}

std::string SystemMessage::writing(int error)
{
    return "書き込めません (" + reason(error, true) + ")。";
}

} // namespace sumire::cli
