/*
 * Makes the bytes the content tests compare: storedBytes captures what a callback writes, while
 * littleEndian and the + operators build an item by hand, so 0x80000002 becomes 02 00 00 80.
 */
#include "StoredItem.h"

#include "storage/MemoryWriter.h"

namespace sumire::test {

Bytes storedBytes(const std::function<void(DataWriter&)>& store)
{
    MemoryWriter writer;
    writer.Open(8192);
    store(writer);
    // Copied out, since the writer is destroyed on return.
    return Bytes(writer.GetBuffer(), writer.GetBuffer() + writer.GetSize());
}

Bytes littleEndian(std::uint32_t value)
{
    return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
            static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
}

Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Bytes operator+(Bytes a, const std::string& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace sumire::test
