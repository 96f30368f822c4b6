#include "storage/MemoryReader.h"

#include <algorithm>
#include <cstring>

namespace sumire {

void MemoryReader::Open(std::span<const std::uint8_t> bytes)
{
    // Lengths in our streams are 32-bit; a larger window is not one of ours.
    if (bytes.size() > UINT32_MAX) {
        throw Error(OpenFailed);
    }
    m_bytes = bytes;
    m_position = 0;
    m_open = true;
}

void MemoryReader::Close()
{
    m_bytes = {};
    m_position = 0;
    m_open = false;
}

void MemoryReader::checkOpen() const
{
    if (!m_open) {
        throw Error(NotOpen);
    }
}

std::uint32_t MemoryReader::Read(void* buffer, std::uint32_t count)
{
    checkOpen();
    const auto n = static_cast<std::uint32_t>(std::min<std::size_t>(count, m_bytes.size() - m_position));
    if (n > 0) {
        std::memcpy(buffer, m_bytes.data() + m_position, n);
    }
    m_position += n;
    return n;
}

std::uint32_t MemoryReader::GetLength()
{
    checkOpen();
    return static_cast<std::uint32_t>(m_bytes.size());
}

std::uint32_t MemoryReader::Seek(std::uint32_t position)
{
    checkOpen();
    if (position >= m_bytes.size()) {
        throw Error(SeekFailed);
    }
    m_position = position;
    return m_position;
}

} // namespace sumire
