#pragma once

#include "storage/DataStream.h"

#include <cstdint>

namespace sumire {

// The writing side of a stream: Write puts down every byte or raises.
class DataWriter : public DataStream {
public:
    virtual void Close() = 0;
    virtual void Write(const void* buffer, std::uint32_t count) = 0;
    virtual void Flush() = 0;
    virtual std::uint32_t Seek(std::uint32_t position) = 0;
    ~DataWriter() override = default;

    // A 32-bit little-endian word, the unit of every number in our files.
    void WriteLong(std::uint32_t value);
};

} // namespace sumire
