#pragma once

#include <string>
#include <vector>

namespace sumire::cli::test {

// What one run of the built sumire-book left behind.
struct ToolResult {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs sumire-book with `args`, as a user would from a shell, with standard input empty.
ToolResult runTool(const std::vector<std::string>& args);

} // namespace sumire::cli::test
