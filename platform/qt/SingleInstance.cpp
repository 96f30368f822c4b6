/*
 * Holds an exclusive lock on a per-user file for as long as its descriptor stays open.
 */
#include "platform/qt/SingleInstance.h"

#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace sumire {

SingleInstance::SingleInstance(const std::string& name)
{
    // O_CLOEXEC keeps a program started from this one from inheriting the descriptor, which would
    // hold the lock after this process ends.
    const int fd = ::open(lockPath(name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        return;
    }
    // LOCK_NB makes a taken lock fail at once instead of waiting for the other copy to end.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return;
    }
    m_fd = fd;
}

SingleInstance::~SingleInstance()
{
    release();
}

void SingleInstance::release()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        // Lets the destructor call this again after an explicit release without closing a reused
        // descriptor number.
        m_fd = -1;
    }
}

std::string SingleInstance::lockPath(const std::string& name)
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && *runtime != '\0') {
        return std::string(runtime) + "/" + name + ".lock";
    }
    return "/tmp/" + name + "-" + std::to_string(::getuid()) + ".lock";
}

} // namespace sumire
