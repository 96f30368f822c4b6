#pragma once

#include "storage/DataStream.h"

#include <cstdint>

namespace sumire {

// The reading side of a stream. A short Read is not an error here; the typed reads make it one.
class DataReader : public DataStream {
public:
    virtual void Close() = 0;
    virtual std::uint32_t Read(void* buffer, std::uint32_t count) = 0;
    virtual std::uint32_t GetLength() = 0;
    virtual std::uint32_t Seek(std::uint32_t position) = 0;
    ~DataReader() override = default;

    std::uint8_t ReadByte();
    std::uint32_t ReadLong();
    // Reads up to and including a zero byte, at most `limit` bytes. Returns the length before the zero
    // byte, or `limit` (buffer not terminated) when no zero byte came. The end of the data ends the
    // string quietly.
    std::uint32_t ReadString(char* buffer, std::uint32_t limit);
};

} // namespace sumire
