/*
 * Resolves the link /proc/self/exe and cuts the path at its last slash.
 */
#include "platform/posix/ProgramDirectory.h"

#include <climits>
#include <unistd.h>

namespace sumire {

std::string programDirectory()
{
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path);
    // readlink neither terminates the text nor reports truncation, so a result that fills the
    // buffer counts as cut short.
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof path) {
        return {};
    }
    const std::string executable(path, static_cast<std::size_t>(length));
    const std::size_t slash = executable.rfind('/');
    if (slash == std::string::npos) {
        return {};
    }
    return slash == 0 ? std::string("/") : executable.substr(0, slash);
}

} // namespace sumire
