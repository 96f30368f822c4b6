#pragma once

#include "library/LibraryEntry.h"

#include <string>
#include <vector>

namespace sumire {

class Library;

// The library as the book selection lists it: every group and book below the data directory, in the library
// order at every level, with what the selection needs to know of the whole before it shows anything.
class LibraryListing {
public:
    explicit LibraryListing(const Library& library);

    const std::vector<LibraryEntry>& entries() const { return m_entries; }
    // Whether some book holds questions, and whether some book holds none.
    bool hasFilledBook() const { return m_hasFilledBook; }
    bool hasEmptyBook() const { return m_hasEmptyBook; }
    // How many books and groups there are at every depth: what deleting the whole library takes away.
    int bookCount() const { return m_bookCount; }
    int groupCount() const { return m_groupCount; }

    // The entry at `path`, matched ignoring the case of A to Z; null when there is none or `path` is empty.
    // Letter case is free on this file system, so "a.idx" and "A.IDX" may both exist: the exact path wins.
    const LibraryEntry* find(const std::string& path) const;

private:
    void note(const std::vector<LibraryEntry>& entries);
    static const LibraryEntry* find(const std::vector<LibraryEntry>& entries, const std::string& path);

    std::vector<LibraryEntry> m_entries;
    bool m_hasFilledBook = false;
    bool m_hasEmptyBook = false;
    int m_bookCount = 0;
    int m_groupCount = 0;
};

} // namespace sumire
