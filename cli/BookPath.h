#pragma once

#include <string>

namespace sumire::cli {

// A book named on the command line: the path of its index file. The four data files are named by
// replacing the path's last three characters, so the tool takes nothing but a path ending in ".IDX" (in
// any letter case) as a book.
class BookPath {
public:
    // `path` when it names an index file; raises a usage ToolError otherwise.
    static const std::string& checked(const std::string& path);
    // The directory that holds the book, ending with "/" ("./" for a bare file name).
    static std::string directory(const std::string& path);
    // The file name without its extension: the book's name as the library shows it.
    static std::string name(const std::string& path);
};

} // namespace sumire::cli
