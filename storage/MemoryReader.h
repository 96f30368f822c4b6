#pragma once

#include "storage/DataReader.h"

#include <cstdint>
#include <span>

namespace sumire {

// Reads bytes held in memory by someone else, who keeps them alive while the reader is used.
class MemoryReader : public DataReader {
public:
    explicit MemoryReader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    void Close() override {}
    std::uint32_t Read(void* buffer, std::uint32_t count) override;
    std::uint32_t GetLength() override;
    // A position past the end reads nothing.
    std::uint32_t Seek(std::uint32_t position) override;

private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_position = 0;
};

} // namespace sumire
