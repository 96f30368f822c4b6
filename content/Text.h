#pragma once

#include "storage/DataReader.h"
#include "storage/DataWriter.h"
#include "storage/Error.h"

#include <cstdint>
#include <memory>

namespace sumire {

// The wording of one side of a question: Shift-JIS bytes with their terminating zero, stored
// zlib-compressed when that is smaller.
//
// The buffer always holds one hidden zero byte past `size()`, so `text()` is a safe C string even when a
// restored item does not end in a zero byte; such an item is kept byte for byte and written back as read.
class Text {
public:
    enum class Code : std::int32_t {
        NotSet = 0,
        ReadFailed = 1,
        WriteFailed = 2,
        LoadFailed = 3,
        SaveFailed = 4,
        Count
    };
    using enum Code;
    friend const char* messageOf(Code code);
    using Error = ErrorOf<Code>;

    // The longest text a book holds, its terminating zero included: far past any question a person types,
    // and a stored text that claims more is refused before anything is allocated for it.
    static constexpr std::uint32_t kMaxSize = 1024 * 1024;

    Text() = default;
    Text(const Text& other);
    Text& operator=(const Text& other);
    Text(Text&& other) noexcept;
    Text& operator=(Text&& other) noexcept;
    virtual ~Text();

    // Copies `text` with its terminating zero; a null pointer empties the text.
    void Set(const char* text);
    void Clear();
    // Equal sizes and equal bytes; two empty texts are equal.
    bool IsEqual(const Text& other) const;

    bool hasText() const { return m_buffer != nullptr; }
    // Never null: an empty text reads as "".
    const char* text() const;
    // Bytes held, the terminating zero included; 0 when empty.
    std::uint32_t size() const { return m_size; }

    // Replaces the content with the item filling `reader`; empty after any failure.
    void Read(DataReader& reader);
    void Write(DataWriter& writer) const;

private:
    // A buffer of `size` bytes plus the hidden zero byte.
    static std::unique_ptr<char[]> allocate(std::uint32_t size);
    void readRaw(DataReader& reader, std::uint32_t length);
    void readCompressed(DataReader& reader, std::uint32_t length, std::uint32_t size);

    std::unique_ptr<char[]> m_buffer;
    std::uint32_t m_size = 0;
};

} // namespace sumire
