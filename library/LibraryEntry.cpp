#include "library/LibraryEntry.h"

#include "content/AsciiCase.h"
#include "content/Cp932.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace sumire {

namespace {

unsigned char sortKey(char c)
{
    const auto byte = static_cast<unsigned char>(toAsciiLower(c));
    // Users have always seen "AB1", "AB", "ABC" in that order, which the backslash separator gave. No second
    // byte of a cp932 character is a slash, so every slash here is a separator.
    if (byte == '/') {
        return '\\';
    }
    return byte;
}

bool bytesBefore(std::string_view a, std::string_view b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return sortKey(x) < sortKey(y); });
}

// What follows the directory both paths share; for siblings, the name with its slash or extension.
std::pair<std::string_view, std::string_view> afterSharedDirectory(std::string_view a, std::string_view b)
{
    const auto differs = std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first;
    const std::string_view shared = a.substr(0, static_cast<std::size_t>(differs - a.begin()));
    const std::size_t slash = shared.rfind('/');
    const std::size_t start = slash == std::string_view::npos ? 0 : slash + 1;
    return {a.substr(start), b.substr(start)};
}

// The names as the code table has them, which is how the order has always been seen; none for a name that
// has a character the table lacks.
std::optional<std::string> cp932Of(std::string_view utf8)
{
    try {
        return Cp932::fromUtf8(utf8);
    } catch (const Cp932::Unencodable&) {
        return std::nullopt;
    }
}

} // namespace

bool entryOrder(const LibraryEntry& a, const LibraryEntry& b)
{
    const bool aIsGroup = a.kind == EntryKind::Group;
    const bool bIsGroup = b.kind == EntryKind::Group;
    if (aIsGroup != bIsGroup) {
        return aIsGroup;
    }
    // Only the differing names are converted, so a data directory outside the code table orders its books too.
    const auto [aName, bName] = afterSharedDirectory(a.path, b.path);
    const std::optional<std::string> aBytes = cp932Of(aName);
    const std::optional<std::string> bBytes = cp932Of(bName);
    if (aBytes.has_value() != bBytes.has_value()) {
        return aBytes.has_value();
    }
    return aBytes.has_value() ? bytesBefore(*aBytes, *bBytes) : bytesBefore(aName, bName);
}

} // namespace sumire
