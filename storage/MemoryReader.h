#pragma once

#include "storage/DataReader.h"

#include <span>

namespace sumire {

// Reads a content item from bytes already in memory, such as a segment read from a book in one call.
// The bytes are borrowed and must outlive the reader.
class MemoryReader : public DataReader {
public:
    MemoryReader() = default;
    ~MemoryReader() override = default;

    virtual void Open(std::span<const std::uint8_t> bytes);
    void Close() override;
    std::uint32_t Read(void* buffer, std::uint32_t count) override;
    std::uint32_t GetLength() override;
    std::uint32_t Seek(std::uint32_t position) override;

private:
    void checkOpen() const;

    std::span<const std::uint8_t> m_bytes;
    std::uint32_t m_position = 0;
    bool m_open = false;
};

} // namespace sumire
