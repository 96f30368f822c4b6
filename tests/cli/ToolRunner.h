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

struct ToolRun {
    // Standard input; empty means an empty input.
    std::string input;
    // Run as an ordinary user (nobody) when the tests run as root, who may write any file: so that a
    // file's permissions count as they do for a user.
    bool asOrdinaryUser = false;
};

// Runs sumire-book with `args`, as a user would from a shell.
ToolResult runTool(const std::vector<std::string>& args, const ToolRun& run = {});

} // namespace sumire::cli::test
