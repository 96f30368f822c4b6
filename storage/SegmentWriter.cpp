/*
 * Passes writes on to a borrowed file at its own position and remembers only where that was when
 * Open() ran. Seek() counts from there: with a start of 100, position 20 goes to 120. Unlike
 * SegmentReader it keeps no length, so there is no upper bound.
 */
#include "storage/SegmentWriter.h"

namespace sumire {

SegmentWriter::~SegmentWriter()
{
    SegmentWriter::Close();
}

void SegmentWriter::Open(File& file)
{
    Close();
    try {
        const std::uint64_t start = platformCall(OpenFailed, [&] { return file.position(); });
        if (start > UINT32_MAX) {
            throw Error(OpenFailed);
        }
        m_start = static_cast<std::uint32_t>(start);
        // Set last, so file() throws NotOpen after a failed Open().
        m_file = &file;
    } catch (const Error&) {
        Close();
        throw;
    }
}

void SegmentWriter::Close()
{
    m_file = nullptr;
    m_start = 0;
}

File& SegmentWriter::file()
{
    if (!m_file) {
        throw Error(NotOpen);
    }
    return *m_file;
}

void SegmentWriter::Write(const void* buffer, std::uint32_t count)
{
    File& f = file();
    platformCall(WriteFailed, [&] { f.write(buffer, count); });
}

void SegmentWriter::Flush()
{
    File& f = file();
    platformCall(WriteFailed, [&] { f.flush(); });
}

std::uint32_t SegmentWriter::Seek(std::uint32_t position)
{
    File& f = file();
    return platformCall(SeekFailed,
                        [&] { return static_cast<std::uint32_t>(f.seek(std::uint64_t{m_start} + position)); });
}

} // namespace sumire
