#include "book/ReadAhead.h"

#include <algorithm>
#include <cerrno>

namespace sumire {

namespace {

constexpr std::uint64_t kWindowSize = 256 * 1024;
// The least a read fetches: a page costs no more to read than a few bytes of it, and a short segment is
// often followed at once by the one that is read next.
constexpr std::uint64_t kLeastFetch = 4096;
// How far past the end of a read the next may start and still follow on: a listing that skips whole
// pictures to read their headers only does not want the pictures read ahead.
constexpr std::uint64_t kNearGap = 4096;
// Reads that each start a little after the one before make a run. Two make one in a quiz, a question
// side and then its answer side, and that alone should not fetch a window.
constexpr int kRunToReadAhead = 2;

} // namespace

ReadAhead::Fetched ReadAhead::read(File& file, std::uint64_t length, std::uint64_t offset, std::uint64_t size)
{
    const bool followsOn = offset >= m_nextOffset && offset - m_nextOffset <= kNearGap;
    m_runLength = followsOn ? m_runLength + 1 : 0;
    m_nextOffset = offset + size;
    Fetched fetched;
    if (m_windowSize > 0 && offset >= m_windowStart && offset + size <= m_windowStart + m_windowSize) {
        fetched.m_bytes = std::span<const std::uint8_t>(m_window.get() + (offset - m_windowStart), size);
        return fetched;
    }
    // A large segment is read on its own and not kept: the content it becomes holds its own copy. So is one of
    // more than a page outside a run, such as a quiz's picture: the next question is read elsewhere, and the
    // window would hold the picture's bytes beside the picture for as long as the book is open.
    if (size > kWindowSize || (m_runLength < kRunToReadAhead && size > kLeastFetch)) {
        fetched.m_owned = std::make_unique_for_overwrite<std::uint8_t[]>(size);
        readExactly(file, fetched.m_owned.get(), offset, size);
        fetched.m_bytes = std::span<const std::uint8_t>(fetched.m_owned.get(), size);
        return fetched;
    }
    const std::uint64_t wanted = m_runLength < kRunToReadAhead ? std::max(size, kLeastFetch) : kWindowSize;
    const std::uint64_t windowSize = std::min(wanted, length - offset);
    // A window never takes more memory than the rest of the file needs, however small the file.
    if (m_capacity < windowSize) {
        m_capacity = std::max(windowSize, std::min(kLeastFetch, length));
        m_window = std::make_unique_for_overwrite<std::uint8_t[]>(m_capacity);
    }
    m_windowSize = 0;
    readExactly(file, m_window.get(), offset, windowSize);
    m_windowStart = offset;
    m_windowSize = windowSize;
    fetched.m_bytes = std::span<const std::uint8_t>(m_window.get(), size);
    return fetched;
}

void ReadAhead::readExactly(File& file, std::uint8_t* buffer, std::uint64_t offset, std::uint64_t size)
{
    if (file.readAt(buffer, size, offset) != size) {
        throw File::Failure{EIO};
    }
}

void ReadAhead::clear()
{
    m_windowSize = 0;
    m_nextOffset = 0;
    m_runLength = 0;
}

} // namespace sumire
