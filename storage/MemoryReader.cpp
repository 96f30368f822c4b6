/*
 * Copies from a borrowed span at a moving position; Seek takes any position, and Read copes with
 * one past the end.
 */
#include "storage/MemoryReader.h"

#include <algorithm>
#include <cstring>

namespace sumire {

std::uint32_t MemoryReader::Read(void* buffer, std::uint32_t count)
{
    // The min keeps the subtraction from wrapping: position 12 in 10 bytes leaves 0.
    const std::size_t available = m_bytes.size() - std::min(m_position, m_bytes.size());
    const auto got = static_cast<std::uint32_t>(std::min<std::size_t>(count, available));
    if (got > 0) {
        std::memcpy(buffer, m_bytes.data() + m_position, got);
        m_position += got;
    }
    return got;
}

std::uint32_t MemoryReader::GetLength()
{
    return static_cast<std::uint32_t>(m_bytes.size());
}

std::uint32_t MemoryReader::Seek(std::uint32_t position)
{
    m_position = position;
    return position;
}

} // namespace sumire
