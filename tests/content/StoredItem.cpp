#include "StoredItem.h"

#include "storage/MemoryWriter.h"

namespace sumire::test {

StoredItem::StoredItem(const Bytes& bytes)
{
    // A byte before the item, so that the window does not start at the beginning of the file.
    writeFile(m_dir.file("data"), Bytes{0xEE} + bytes);
    m_file.open(m_dir.file("data"), File::Mode::Read);
    m_file.seek(1);
    m_reader.Open(m_file, static_cast<std::uint32_t>(bytes.size()));
}

Bytes storedBytes(const std::function<void(DataWriter&)>& store)
{
    MemoryWriter writer;
    writer.Open(8192);
    store(writer);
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
