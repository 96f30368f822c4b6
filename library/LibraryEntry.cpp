#include "library/LibraryEntry.h"

#include <algorithm>

namespace sumire {

namespace {

unsigned char sortKey(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 'A' && byte <= 'Z') {
        return static_cast<unsigned char>(byte - 'A' + 'a');
    }
    // Users have always seen "AB1", "AB", "ABC" in that order, which the backslash separator gave.
    if (byte == '/') {
        return '\\';
    }
    return byte;
}

} // namespace

bool entryOrder(const LibraryEntry& a, const LibraryEntry& b)
{
    const bool aIsGroup = a.kind == EntryKind::Group;
    const bool bIsGroup = b.kind == EntryKind::Group;
    if (aIsGroup != bIsGroup) {
        return aIsGroup;
    }
    return std::lexicographical_compare(a.path.begin(), a.path.end(), b.path.begin(), b.path.end(),
                                        [](char x, char y) { return sortKey(x) < sortKey(y); });
}

} // namespace sumire
