#pragma once

#include "platform/posix/File.h"

#include <cstdint>
#include <memory>
#include <span>

namespace sumire {

// Reads the segments of one data file. A read that follows on from the two before it, starting at or a
// little after where they ended, as when every question is listed or exported in turn, fetches a large
// window at once and serves the following segments from memory; a read elsewhere, as in a quiz, fetches
// what it asks for, or a page when it asks for less, and keeps no more than that page.
class ReadAhead {
public:
    // What a read gives: a view into the window, valid until the next read or clear, or the bytes of a
    // large segment, held only as long as this is.
    class Fetched {
    public:
        std::span<const std::uint8_t> bytes() const { return m_bytes; }

    private:
        friend class ReadAhead;
        std::span<const std::uint8_t> m_bytes;
        std::unique_ptr<std::uint8_t[]> m_owned;
    };

    // The `size` bytes of `file` from `offset` on; `offset + size` must not pass `length`, the file's
    // length. Raises File::Failure, also when the file delivers fewer bytes.
    Fetched read(File& file, std::uint64_t length, std::uint64_t offset, std::uint64_t size);
    // Forgets the window, for a file that has just been written.
    void clear();

private:
    static void readExactly(File& file, std::uint8_t* buffer, std::uint64_t offset, std::uint64_t size);

    // What the last read fetched: at least a page, a whole window in a run.
    std::unique_ptr<std::uint8_t[]> m_window;
    std::uint64_t m_capacity = 0;
    std::uint64_t m_windowStart = 0;
    std::uint64_t m_windowSize = 0;
    std::uint64_t m_nextOffset = 0;
    int m_runLength = 0;
};

} // namespace sumire
