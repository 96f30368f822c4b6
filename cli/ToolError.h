#pragma once

#include <cstddef>
#include <string>

namespace sumire::cli {

// A failure of the tool itself, with a message composed for the user (it may name a file, a line or a
// character), and the exit status it ends the tool with. An empty message means that the failure has
// been told on standard error already.
struct ToolError {
    // Exit statuses: 1 for a failure of the work, 2 for a command line the tool does not understand.
    static constexpr int kFailed = 1;
    static constexpr int kUsage = 2;

    std::string message;
    int status = kFailed;

    static ToolError usage(std::string message) { return ToolError{std::move(message), kUsage}; }
    // A fault of an input file, told as "FILE:LINE: message" like a compiler does.
    static ToolError atLine(const std::string& file, std::size_t line, const std::string& message)
    {
        return ToolError{file + ":" + std::to_string(line) + ": " + message};
    }
};

} // namespace sumire::cli
