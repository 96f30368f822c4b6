#include "platform/posix/ScratchDirectory.h"

#include "platform/posix/Directory.h"

#include <unistd.h>

namespace sumire {

ScratchDirectory::ScratchDirectory(const std::string& parent) : m_path(Directory::makeTemporary(parent)) {}

ScratchDirectory::~ScratchDirectory()
{
    if (!m_path.empty()) {
        removeTree(m_path);
    }
}

ScratchDirectory::ScratchDirectory(ScratchDirectory&& other) noexcept : m_path(std::move(other.m_path))
{
    other.m_path.clear();
}

// Links are removed, never followed, so nothing outside the directory is touched; what resists removal stays, and
// the directory with it. The removal is not a file call of the job's, which may have failed already.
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
