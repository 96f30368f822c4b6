/*
 * Writes the tool's messages with stdio, one process-wide flag deciding whether done() prints.
 */
#include "cli/Report.h"

#include <cstdio>

namespace sumire::cli {

namespace {

// Tool sets this for each command after parsing its arguments and before running it.
bool g_quiet = false;

} // namespace

void Report::setQuiet(bool quiet)
{
    g_quiet = quiet;
}

bool Report::quiet()
{
    return g_quiet;
}

void Report::done(const std::string& line)
{
    if (!g_quiet) {
        std::printf("%s\n", line.c_str());
    }
}

void Report::error(const std::string& message) noexcept
{
    std::fprintf(stderr, "sumire-book: %s\n", message.c_str());
}

void Report::warning(const std::string& message) noexcept
{
    std::fprintf(stderr, "sumire-book: 警告: %s\n", message.c_str());
}

} // namespace sumire::cli
