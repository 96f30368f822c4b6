#pragma once

#include <string>

namespace sumire {

// The mark of a running copy of the program: an exclusive lock on a per-user file named after the
// instance name. Taking it is one atomic step, and the system drops it when the process ends.
class SingleInstance {
public:
    // Tries to take the mark for `name`; held() says whether it was free.
    explicit SingleInstance(const std::string& name);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    bool held() const { return m_fd >= 0; }
    // Gives the mark back before the process ends.
    void release();

    // The lock file: in $XDG_RUNTIME_DIR when set, else in /tmp under the user's id.
    static std::string lockPath(const std::string& name);

private:
    int m_fd = -1;
};

} // namespace sumire
