/*
 * Collects bytes in one owned buffer that doubles when a write does not fit. The position never
 * passes the size, nor the size the capacity.
 */
#include "storage/MemoryWriter.h"

#include <cstring>

namespace sumire {

MemoryWriter::~MemoryWriter()
{
    MemoryWriter::Close();
}

void MemoryWriter::Open(std::uint32_t capacity)
{
    Close();
    m_buffer = std::make_unique_for_overwrite<std::uint8_t[]>(capacity);
    m_capacity = capacity;
}

void MemoryWriter::Close()
{
    m_buffer.reset();
    m_size = 0;
    m_position = 0;
    m_capacity = 0;
}

void MemoryWriter::checkOpen() const
{
    if (!m_buffer) {
        throw Error(NotOpen);
    }
}

void MemoryWriter::grow(std::uint32_t count)
{
    // Counted in 64 bits so that doubling cannot wrap before the limit check. With capacity 4,
    // position 3 and count 6 it goes to 8, which leaves 5, then to 16.
    std::uint64_t capacity = m_capacity > 0 ? m_capacity : 1;
    while (capacity - m_position < count) {
        capacity *= 2;
    }
    // Our items are framed by 32-bit sizes: nothing larger can ever be stored.
    if (capacity > UINT32_MAX) {
        throw Error(WriteFailed);
    }
    auto buffer = std::make_unique_for_overwrite<std::uint8_t[]>(capacity);
    std::memcpy(buffer.get(), m_buffer.get(), m_size);
    m_buffer = std::move(buffer);
    m_capacity = static_cast<std::uint32_t>(capacity);
}

void MemoryWriter::Write(const void* buffer, std::uint32_t count)
{
    checkOpen();
    // Subtracting avoids the overflow that position plus count could have.
    if (m_capacity - m_position < count) {
        grow(count);
    }
    if (count > 0) {
        std::memcpy(m_buffer.get() + m_position, buffer, count);
    }
    m_position += count;
    // Writing after a Seek back overwrites without shortening the item.
    if (m_position > m_size) {
        m_size = m_position;
    }
}

void MemoryWriter::Flush()
{
    checkOpen();
}

std::uint32_t MemoryWriter::Seek(std::uint32_t position)
{
    checkOpen();
    // A gap past the end would hold uninitialised bytes.
    if (position > m_size) {
        throw Error(SeekFailed);
    }
    m_position = position;
    return m_position;
}

} // namespace sumire
