#pragma once

#include <string>

namespace sumire::test {

// A directory on a small file system of its own that can be made read-only afterwards, as a write-protected
// stick or a CD is: file permissions do not bind the superuser the tests often run as, a read-only file system
// binds everyone. Mounting needs the right to mount; without it mounted() is false and the test is skipped.
class ReadOnlyMount {
public:
    explicit ReadOnlyMount(std::string directory);
    ~ReadOnlyMount();
    ReadOnlyMount(const ReadOnlyMount&) = delete;
    ReadOnlyMount& operator=(const ReadOnlyMount&) = delete;

    bool mounted() const { return m_mounted; }
    // Makes what was written so far read-only; false when the file system refused.
    bool makeReadOnly();
    // Fills the file system with one file, as a full disk is.
    void fill();

private:
    std::string m_directory;
    bool m_mounted = false;
};

} // namespace sumire::test
