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

// What an entry is ordered by among its siblings.
struct OrderKey {
    bool group = false;
    std::string_view name;
    std::optional<std::string> bytes;
};

OrderKey orderKey(const LibraryEntry& entry, std::string_view name)
{
    return {entry.kind == EntryKind::Group, name, cp932Of(name)};
}

bool keyBefore(const OrderKey& a, const OrderKey& b)
{
    if (a.group != b.group) {
        return a.group;
    }
    if (a.bytes.has_value() != b.bytes.has_value()) {
        return a.bytes.has_value();
    }
    return a.bytes.has_value() ? bytesBefore(*a.bytes, *b.bytes) : bytesBefore(a.name, b.name);
}

// A sibling's name as its path ends: the file name of a book, a group's name with its slash.
std::string_view ownName(const std::string& path)
{
    const std::size_t slash = path.rfind('/', path.size() < 2 ? 0 : path.size() - 2);
    return std::string_view(path).substr(slash == std::string::npos ? 0 : slash + 1);
}

} // namespace

bool entryOrder(const LibraryEntry& a, const LibraryEntry& b)
{
    // Only the differing names are converted, so a data directory outside the code table orders its books too.
    const auto [aName, bName] = afterSharedDirectory(a.path, b.path);
    return keyBefore(orderKey(a, aName), orderKey(b, bName));
}

void sortSiblings(std::vector<LibraryEntry>& entries)
{
    std::vector<std::pair<OrderKey, std::size_t>> keys;
    keys.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        keys.emplace_back(orderKey(entries[i], ownName(entries[i].path)), i);
    }
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto& a, const auto& b) { return keyBefore(a.first, b.first); });
    std::vector<LibraryEntry> sorted;
    sorted.reserve(entries.size());
    for (const auto& [key, index] : keys) {
        sorted.push_back(std::move(entries[index]));
    }
    entries = std::move(sorted);
}

} // namespace sumire
