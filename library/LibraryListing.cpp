#include "library/LibraryListing.h"

#include "content/AsciiCase.h"
#include "library/Library.h"

namespace sumire {

LibraryListing::LibraryListing(const Library& library)
{
    LibraryEntry root;
    library.scan(library.dataDirectory(), root);
    sortSiblings(root.children);
    m_entries = std::move(root.children);
    note(m_entries);
}

void LibraryListing::note(const std::vector<LibraryEntry>& entries)
{
    for (const LibraryEntry& entry : entries) {
        m_hasFilledBook = m_hasFilledBook || entry.kind == EntryKind::FilledBook;
        m_hasEmptyBook = m_hasEmptyBook || entry.kind == EntryKind::EmptyBook;
        ++(entry.kind == EntryKind::Group ? m_groupCount : m_bookCount);
        note(entry.children);
    }
}

const LibraryEntry* LibraryListing::find(const std::string& path) const
{
    return path.empty() ? nullptr : find(m_entries, path);
}

const LibraryEntry* LibraryListing::find(const std::vector<LibraryEntry>& entries, const std::string& path)
{
    const LibraryEntry* found = nullptr;
    for (const LibraryEntry& entry : entries) {
        const LibraryEntry* candidate = equalsIgnoringAsciiCase(entry.path, path) ? &entry : find(entry.children, path);
        if (candidate != nullptr && candidate->path == path) {
            return candidate;
        }
        if (found == nullptr) {
            found = candidate;
        }
    }
    return found;
}

} // namespace sumire
