#pragma once

#include "cli/Arguments.h"

#include <span>
#include <string>
#include <vector>

namespace sumire::cli {

// The sumire-book command: finds the subcommand, answers --help, runs it, and turns every failure into a
// message on standard error and an exit status.
class Tool {
public:
    struct Command {
        const char* name;
        const char* summary;
        const char* help;
        std::vector<OptionSpec> options;
        // Returns the exit status; raises ToolError or a core Error on failure.
        int (*run)(const Arguments& arguments);
    };

    // `args` are the arguments after the program name.
    static int run(std::span<const std::string> args);

private:
    static const std::vector<Command>& commands();
    static const Command* find(const std::string& name);
    static std::string overview();
    static int runCommand(const Command& command, std::span<const std::string> args);
};

} // namespace sumire::cli
