/*
 * Chooses the folder --home names, or else the program's own directory.
 */
#include "cli/HomeFolder.h"

#include "platform/posix/ProgramDirectory.h"

namespace sumire::cli {

ProgramFolder HomeFolder::of(const Arguments& arguments)
{
    return ProgramFolder(arguments.value("--home").value_or(programDirectory()));
}

} // namespace sumire::cli
