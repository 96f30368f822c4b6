#pragma once

#include "storage/Error.h"

#include <cstddef>
#include <optional>
#include <string>

namespace sumire::cli {

// A failure of the tool itself, with a message composed for the user (it may name a file, a line or a
// character), and the exit status it ends the tool with. An empty message means that the failure has
// been told on standard error already. A failure of the core in an input file keeps the core's error, which the
// tool's report tells in the core's sentence after the file.
struct ToolError {
    // Exit statuses: 1 for a failure of the work, 2 for a command line the tool does not understand.
    static constexpr int kFailed = 1;
    static constexpr int kUsage = 2;

    std::string message;
    int status = kFailed;
    // The input file `failure` is in, as messages name it.
    std::string input = {};
    std::optional<sumire::Error> failure = {};

    static ToolError usage(std::string message) { return ToolError{std::move(message), kUsage}; }
    // A fault of an input file, told as "FILE:LINE: message" like a compiler does.
    static ToolError atLine(const std::string& file, std::size_t line, const std::string& message)
    {
        return ToolError{file + ":" + std::to_string(line) + ": " + message};
    }
    // The core's `error` in the input `file`: told "FILE:LINE: sentence" at the line its cause names, else
    // "FILE: sentence".
    static ToolError in(std::string file, const sumire::Error& error)
    {
        return ToolError{{}, kFailed, std::move(file), error};
    }
    // What the tool's report says: the message, or the core's sentence for the failure after its input, at the line
    // its cause names as a compiler names a fault.
    std::string told() const;
    // The same failure, told after `what` it concerns (an option): "WHAT: message".
    ToolError within(const std::string& what) const
    {
        ToolError outer = *this;
        std::string& named = failure ? outer.input : outer.message;
        named = what + (named.empty() ? "" : ": " + named);
        return outer;
    }
};

} // namespace sumire::cli
