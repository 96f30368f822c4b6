#pragma once

#include "content/UrlOpener.h"
#include "storage/DataReader.h"
#include "storage/DataWriter.h"
#include "storage/Error.h"

#include <cstdint>
#include <string>

namespace sumire {

// The supplementary data of one side of a question: a URL (Shift-JIS bytes) and a flags word whose
// bit 0 says that the URL is present.
class Supple {
public:
    enum class Code : std::int32_t {
        NoData = 0,
        ReadFailed = 1,
        WriteFailed = 2,
        BadData = 3,
        LoadFailed = 4,
        SaveFailed = 5,
        Count
    };
    using enum Code;
    friend const char* messageOf(Code code);
    using Error = ErrorOf<Code>;

    static constexpr std::uint32_t kHasUrl = 1;
    // The longest URL an item can hold: it is read back into 256 bytes with its terminating zero.
    static constexpr std::size_t kMaxUrlLength = 255;

    Supple() = default;
    virtual ~Supple();

    // Takes `url` without the single-byte white space at its ends; null or blank leaves no URL. Flag bits
    // other than bit 0 stay as they are.
    void Set(const char* url);
    void Clear();
    bool HasUrl() const { return (m_flags & kHasUrl) != 0; }
    const std::string& url() const { return m_url; }
    std::uint32_t flags() const { return m_flags; }

    // Hands the URL to the installed UrlOpener; raises NoData when there is no URL.
    UrlOpener::Result OpenUrl() const;

    // Replaces the content with the item read from `reader`; empty after any failure.
    void Read(DataReader& reader);
    // Raises SaveFailed, writing nothing, for a URL too long to be read back.
    void Write(DataWriter& writer) const;

private:
    std::string m_url;
    std::uint32_t m_flags = 0;
};

} // namespace sumire
