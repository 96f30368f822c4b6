/*
 * Drops trailing slashes and the last component: for the name "x", "/a/data/" gives "/a/x" and
 * plain "data" gives "./x".
 */
#include "library/ProgramFolder.h"

namespace sumire {

std::string programFolderFile(const std::string& dataDirectory, const std::string& name)
{
    std::string folder = dataDirectory;
    while (!folder.empty() && folder.back() == '/') {
        folder.pop_back();
    }
    const std::size_t slash = folder.rfind('/');
    folder = slash == std::string::npos ? "." : folder.substr(0, slash);
    return folder + "/" + name;
}

} // namespace sumire
