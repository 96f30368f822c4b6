/*
 * Keeps a URL beside a flags word and moves both to and from stored data. Set, Clear and Read keep
 * bit 0 in step with the text, because OpenUrl and Write go by that bit alone.
 */
#include "content/Supple.h"

#include "content/ContentRestore.h"

namespace sumire {

namespace {

const char* const kMessages[] = {
    "データが設定されていません。", "データの読み込みに失敗しました。", "データの出力に失敗しました。",
    "データが違います。",           "ロードに失敗しました。",           "セーブに失敗しました。",
};

// Single-byte white space only: no byte of a Shift-JIS double-byte character is one of these, and a
// full-width space is kept.
constexpr const char* kWhiteSpace = " \t\n\v\f\r";

} // namespace

const char* messageOf(Supple::Code code)
{
    return messageIn(kMessages, code);
}

Supple::~Supple() = default;

void Supple::Set(const char* url)
{
    m_url.clear();
    if (url) {
        const std::string text(url);
        const std::size_t first = text.find_first_not_of(kWhiteSpace);
        if (first != std::string::npos) {
            // For " a b " first is 1 and last is 3, so 3 characters are taken: "a b".
            m_url = text.substr(first, text.find_last_not_of(kWhiteSpace) - first + 1);
        }
    }
    m_flags = m_url.empty() ? m_flags & ~kHasUrl : m_flags | kHasUrl;
}

void Supple::Clear()
{
    m_url.clear();
    m_flags = 0;
}

UrlOpener::Result Supple::OpenUrl() const
{
    if (!HasUrl()) {
        throw Error(NoData);
    }
    return UrlOpener::instance().open(m_url);
}

void Supple::Read(DataReader& reader)
{
    Clear();
    restoreOrEmpty(*this, ReadFailed, [&] {
        m_flags = reader.ReadLong();
        if (HasUrl()) {
            char buffer[kMaxUrlLength + 1];
            const std::uint32_t length = reader.ReadString(buffer, sizeof buffer);
            // The longest accepted URL is 255 bytes; a result of 256 means it did not fit with its
            // zero.
            if (length == sizeof buffer) {
                throw Error(BadData);
            }
            m_url.assign(buffer, length);
            // A stored item may set the bit and hold an empty string; dropping the bit makes
            // HasUrl false.
            if (m_url.empty()) {
                m_flags &= ~kHasUrl;
            }
        }
    });
}

void Supple::Write(DataWriter& writer) const
{
    if (HasUrl() && m_url.size() > kMaxUrlLength) {
        throw Error(SaveFailed);
    }
    try {
        writer.WriteLong(m_flags);
        if (HasUrl()) {
            // The extra byte is the terminating zero that ends the string for Read.
            writer.Write(m_url.c_str(), static_cast<std::uint32_t>(m_url.size() + 1));
        }
    } catch (const DataStream::Error&) {
        throw Error(WriteFailed);
    }
}

} // namespace sumire
