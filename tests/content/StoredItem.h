#pragma once

#include "platform/posix/File.h"
#include "storage/DataWriter.h"
#include "storage/SegmentReader.h"
#include "support/TempDir.h"

#include <functional>
#include <string>

namespace sumire::test {

// One content item in a data file, read back through a window of exactly its size, as a book reads it.
class StoredItem {
public:
    explicit StoredItem(const Bytes& bytes);
    explicit StoredItem(const std::string& bytes) : StoredItem(Bytes(bytes.begin(), bytes.end())) {}
    SegmentReader& reader() { return m_reader; }

private:
    TempDir m_dir;
    File m_file;
    SegmentReader m_reader;
};

// The bytes `store` writes into a fresh MemoryWriter.
Bytes storedBytes(const std::function<void(DataWriter&)>& store);

Bytes littleEndian(std::uint32_t value);
Bytes operator+(Bytes a, const Bytes& b);
Bytes operator+(Bytes a, const std::string& b);

// The code of the error `call` raises as `E`, or -1 when it raises nothing.
template <typename E, typename Call> int errorCode(Call&& call)
{
    try {
        call();
    } catch (const E& error) {
        return error.code;
    }
    return -1;
}

} // namespace sumire::test
