#include "cli/EditCommands.h"

#include "cli/BookPath.h"
#include "library/Library.h"

#include <cstdio>

namespace sumire::cli {

int EditCommands::newBook(const Arguments& arguments)
{
    arguments.expectPositional(1, 1);
    const std::string& path = BookPath::checked(arguments.positional()[0]);
    const std::string directory = BookPath::directory(path);
    // The library creates the five files, and nothing outside the directory it is given.
    std::string created = Library(directory).createBook(directory, BookPath::name(path));
    if (path.find('/') == std::string::npos) {
        created.erase(0, directory.size());
    }
    std::printf("%s\n", created.c_str());
    return 0;
}

} // namespace sumire::cli
