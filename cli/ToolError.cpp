/*
 * Composes the text a failure is reported with, either the tool's own message or a sentence built
 * from the core error it keeps.
 */
#include "cli/ToolError.h"

namespace sumire::cli {

std::string ToolError::told() const
{
    if (!failure) {
        return message;
    }
    const std::string sentence = describe(*failure);
    if (input.empty()) {
        return sentence;
    }
    const std::size_t line = failure->cause.line;
    return line == 0 ? input + ": " + sentence : atLine(input, line, sentence).message;
}

} // namespace sumire::cli
