#include "content/Text.h"

#include "content/ContentRestore.h"
#include "content/ZlibStreams.h"

#include <cstring>

namespace sumire {

namespace {

const char* const kMessages[] = {
    "テキストが設定されていません。", "データの読み込みに失敗しました。", "データの出力に失敗しました。",
    "ロードに失敗しました。",         "セーブに失敗しました。",
};

// Deflate cannot expand data by more than about 1032:1 (a 258-byte match in two bits); zlib's header and
// trailer only lower the ratio. A stored size beyond this bound is a lie, refused before we allocate it.
constexpr std::uint64_t kMaxInflateRatio = 1032;

} // namespace

const char* messageOf(Text::Code code)
{
    return messageIn(kMessages, code);
}

Text::Text(const Text& other)
{
    *this = other;
}

Text& Text::operator=(const Text& other)
{
    if (this != &other) {
        auto buffer = other.m_buffer ? allocate(other.m_size) : nullptr;
        if (buffer) {
            std::memcpy(buffer.get(), other.m_buffer.get(), other.m_size);
        }
        m_buffer = std::move(buffer);
        m_size = other.m_size;
    }
    return *this;
}

Text::Text(Text&& other) noexcept : m_buffer(std::move(other.m_buffer)), m_size(other.m_size)
{
    other.m_size = 0;
}

Text& Text::operator=(Text&& other) noexcept
{
    m_buffer = std::move(other.m_buffer);
    m_size = other.m_size;
    other.m_size = 0;
    return *this;
}

Text::~Text() = default;

std::unique_ptr<char[]> Text::allocate(std::uint32_t size)
{
    auto buffer = std::make_unique_for_overwrite<char[]>(std::size_t{size} + 1);
    buffer[size] = '\0';
    return buffer;
}

void Text::Set(const char* text)
{
    Clear();
    if (!text) {
        return;
    }
    const auto size = static_cast<std::uint32_t>(std::strlen(text) + 1);
    m_buffer = allocate(size);
    std::memcpy(m_buffer.get(), text, size);
    m_size = size;
}

void Text::Clear()
{
    m_buffer.reset();
    m_size = 0;
}

bool Text::IsEqual(const Text& other) const
{
    return m_size == other.m_size && (m_size == 0 || std::memcmp(m_buffer.get(), other.m_buffer.get(), m_size) == 0);
}

const char* Text::text() const
{
    return m_buffer ? m_buffer.get() : "";
}

void Text::Read(DataReader& reader)
{
    Clear();
    restoreOrEmpty(*this, ReadFailed, [&] {
        const std::uint32_t size = reader.ReadLong();
        const std::uint32_t length = reader.GetLength();
        if (length < 4) {
            throw Error(LoadFailed);
        }
        if (size == 0) {
            readRaw(reader, length - 4);
        } else {
            readCompressed(reader, length - 4, size);
        }
    });
}

void Text::readRaw(DataReader& reader, std::uint32_t length)
{
    if (length == 0) {
        return;
    }
    if (length > kMaxSize) {
        throw Error(LoadFailed);
    }
    auto buffer = allocate(length);
    if (reader.Read(buffer.get(), length) < length) {
        throw Error(LoadFailed);
    }
    m_buffer = std::move(buffer);
    m_size = length;
}

void Text::readCompressed(DataReader& reader, std::uint32_t length, std::uint32_t size)
{
    if (length == 0 || size > kMaxSize || size > length * kMaxInflateRatio) {
        throw Error(LoadFailed);
    }
    auto compressed = std::make_unique_for_overwrite<std::uint8_t[]>(length);
    if (reader.Read(compressed.get(), length) < length) {
        throw Error(LoadFailed);
    }
    auto buffer = allocate(size);
    // A stream that inflates to fewer bytes than its stored size would leave part of the text undefined.
    if (!ZlibStreams::ofThisThread().uncompress(compressed.get(), length, reinterpret_cast<std::uint8_t*>(buffer.get()),
                                                size)) {
        throw Error(LoadFailed);
    }
    m_buffer = std::move(buffer);
    m_size = size;
}

void Text::Write(DataWriter& writer) const
{
    // Never store what reading would refuse.
    if (m_size > kMaxSize) {
        throw Error(SaveFailed);
    }
    try {
        // An output buffer no larger than the text: when compression does not fit, the text is stored as is.
        auto compressed = std::make_unique_for_overwrite<std::uint8_t[]>(m_size);
        // An empty text has no bytes to compress, and its stream would not fit in none.
        const std::optional<std::uint32_t> compressedSize =
            m_size == 0 ? std::nullopt
                        : ZlibStreams::ofThisThread().compress(reinterpret_cast<const std::uint8_t*>(m_buffer.get()),
                                                               m_size, compressed.get(), m_size);
        if (compressedSize) {
            writer.WriteLong(m_size);
            writer.Write(compressed.get(), *compressedSize);
        } else {
            writer.WriteLong(0);
            writer.Write(text(), m_size);
        }
    } catch (const DataStream::Error&) {
        throw Error(WriteFailed);
    }
}

} // namespace sumire
