/*
 * Passes the arguments after the program name to Tool::run, whose result becomes the exit status.
 */
#include "cli/Tool.h"

#include <string>
#include <vector>

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    return sumire::cli::Tool::run(args);
}
