/*
 * Mounts a small tmpfs over the directory, which a test can write to and then remount read-only or
 * fill up; the destructor detaches it.
 */
#include "support/ReadOnlyMount.h"

#include <cstdio>
#include <string>
#include <sys/mount.h>

namespace sumire::test {

ReadOnlyMount::ReadOnlyMount(std::string directory) : m_directory(std::move(directory))
{
    m_mounted = ::mount("tmpfs", m_directory.c_str(), "tmpfs", 0, "size=16m") == 0;
}

ReadOnlyMount::~ReadOnlyMount()
{
    // MNT_DETACH takes the mount away even while a file in it is still open.
    if (m_mounted) {
        ::umount2(m_directory.c_str(), MNT_DETACH);
    }
}

bool ReadOnlyMount::makeReadOnly()
{
    return m_mounted && ::mount(nullptr, m_directory.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

void ReadOnlyMount::fill()
{
    std::FILE* file = std::fopen((m_directory + "/filler").c_str(), "wb");
    if (!file) {
        return;
    }
    const std::string block(4096, 'f');
    // The flush after each block makes a full file system show at once, not later from the stdio
    // buffer.
    while (std::fwrite(block.data(), 1, block.size(), file) == block.size() && std::fflush(file) == 0) {
    }
    std::fclose(file);
}

} // namespace sumire::test
