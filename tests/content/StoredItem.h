#pragma once

#include "storage/DataWriter.h"
#include "storage/MemoryReader.h"
#include "support/TempDir.h"

#include <functional>
#include <optional>
#include <string>

namespace sumire::test {

// One content item read back through a reader of exactly its bytes, as a book reads the segment it fetched.
class StoredItem {
public:
    explicit StoredItem(Bytes bytes) : m_bytes(std::move(bytes)), m_reader(m_bytes) {}
    explicit StoredItem(const std::string& bytes) : StoredItem(Bytes(bytes.begin(), bytes.end())) {}
    StoredItem(const StoredItem&) = delete;
    StoredItem& operator=(const StoredItem&) = delete;
    MemoryReader& reader() { return m_reader; }

private:
    Bytes m_bytes;
    MemoryReader m_reader;
};

// The bytes `store` writes into a fresh MemoryWriter.
Bytes storedBytes(const std::function<void(DataWriter&)>& store);

Bytes littleEndian(std::uint32_t value);
Bytes operator+(Bytes a, const Bytes& b);
Bytes operator+(Bytes a, const std::string& b);

// The code of the error `call` raises as `E`, or none when it raises nothing.
template <typename E, typename Call> std::optional<typename E::Code> errorCode(Call&& call)
{
    try {
        call();
    } catch (const E& error) {
        return error.kind();
    }
    return std::nullopt;
}

} // namespace sumire::test
