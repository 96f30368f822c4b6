/*
 * Confines reads to a window of a borrowed file, from m_start over m_length bytes. Open() takes
 * the file's position as the start; Read() and Seek() then work at the file's own position, as no
 * cursor is kept here. Read(), GetLength() and Seek() go through file() first, which throws
 * NotOpen while no file is set.
 */
#include "storage/SegmentReader.h"

#include <algorithm>

namespace sumire {

SegmentReader::~SegmentReader()
{
    SegmentReader::Close();
}

void SegmentReader::Open(File& file, std::uint32_t length)
{
    Close();
    m_file = &file;
    try {
        const std::uint64_t start = platformCall(OpenFailed, [&] { return file.position(); });
        const std::uint64_t end = platformCall(OpenFailed, [&] { return file.length(); });
        if (start > UINT32_MAX || end > UINT32_MAX) {
            throw Error(OpenFailed);
        }
        // From position 100 in a file of 250 bytes, 150 are available: length 0 becomes 150, and
        // 200 throws WindowTooLong.
        const std::uint64_t available = end > start ? end - start : 0;
        if (length == 0) {
            length = static_cast<std::uint32_t>(available);
        } else if (available < length) {
            throw Error(WindowTooLong);
        }
        m_start = static_cast<std::uint32_t>(start);
        m_length = length;
    } catch (const Error&) {
        Close();
        throw;
    }
}

void SegmentReader::Close()
{
    m_file = nullptr;
    m_length = 0;
    m_start = 0;
}

File& SegmentReader::file()
{
    if (!m_file) {
        throw Error(NotOpen);
    }
    return *m_file;
}

std::uint32_t SegmentReader::Read(void* buffer, std::uint32_t count)
{
    File& f = file();
    const std::uint64_t position = platformCall(ReadFailed, [&] { return f.position(); });
    const std::uint64_t end = std::uint64_t{m_start} + m_length;
    // A position right at the end passes and reads 0 bytes; one outside means the file was moved
    // elsewhere.
    if (position < m_start || position > end) {
        throw Error(ReadFailed);
    }
    const auto wanted = static_cast<std::uint32_t>(std::min<std::uint64_t>(count, end - position));
    return platformCall(ReadFailed, [&] { return static_cast<std::uint32_t>(f.read(buffer, wanted)); });
}

std::uint32_t SegmentReader::GetLength()
{
    file();
    return m_length;
}

std::uint32_t SegmentReader::Seek(std::uint32_t position)
{
    File& f = file();
    // The end itself is refused, so an empty window has no valid position, not even 0.
    if (position >= m_length) {
        throw Error(SeekFailed);
    }
    return platformCall(SeekFailed,
                        [&] { return static_cast<std::uint32_t>(f.seek(std::uint64_t{m_start} + position)); });
}

} // namespace sumire
