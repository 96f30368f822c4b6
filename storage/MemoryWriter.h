#pragma once

#include "storage/DataWriter.h"

#include <memory>

namespace sumire {

// Collects one content item in memory so that its size is known before it goes to the book.
class MemoryWriter : public DataWriter {
public:
    MemoryWriter() = default;
    ~MemoryWriter() override;

    // `capacity` must be greater than 0: the buffer grows by doubling.
    virtual void Open(std::uint32_t capacity);
    void Close() override;
    void Write(const void* buffer, std::uint32_t count) override;
    void Flush() override;
    std::uint32_t Seek(std::uint32_t position) override;

    const std::uint8_t* GetBuffer() const { return m_buffer.get(); }
    std::uint32_t GetSize() const { return m_size; }
    std::uint32_t capacity() const { return m_capacity; }

private:
    void checkOpen() const;
    void grow(std::uint32_t count);

    std::unique_ptr<std::uint8_t[]> m_buffer;
    std::uint32_t m_size = 0;
    std::uint32_t m_position = 0;
    std::uint32_t m_capacity = 0;
};

} // namespace sumire
