#include "platform/posix/ScratchDirectory.h"

#include "platform/posix/Directory.h"
#include "platform/posix/File.h"

#include <cerrno>
#include <cstdlib>
#include <unistd.h>
#include <vector>

namespace sumire {

ScratchDirectory::ScratchDirectory(const std::string& parent, const std::string& stem)
{
    FileFaults::count(parent);
    std::string pattern = parent + "/." + stem + "-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (::mkdtemp(name.data()) == nullptr) {
        throw File::Failure(errno, parent);
    }
    m_path.assign(name.data());
}

ScratchDirectory::~ScratchDirectory()
{
    removeTree(m_path);
}

// Links are removed, never followed: nothing outside the directory is touched.
void ScratchDirectory::removeTree(const std::string& path) noexcept
{
    for (const Directory::Entry& entry : Directory::list(path)) {
        const std::string inner = path + "/" + entry.name;
        if (entry.kind == Directory::Kind::Directory) {
            removeTree(inner);
        } else {
            ::unlink(inner.c_str());
        }
    }
    ::rmdir(path.c_str());
}

} // namespace sumire
