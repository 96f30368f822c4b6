#pragma once

#include "library/Library.h"
#include "library/LibraryEntry.h"

#include <set>
#include <string>
#include <vector>

namespace sumire {

// The library as the book selection lists it, one group at a time: the top level at once, a group's entries
// when something asks for them, each level in the library order. A library of thousands of books shows its
// groups without reading the books of those that are never opened. What is listed stays as it was found.
class LibraryListing {
public:
    // Lists the top level and, when `preselectPath` names an entry (see find()), the groups that lead to it, so
    // that the book shown first is also the first looked at.
    explicit LibraryListing(const Library& library, const std::string& preselectPath = {});
    // What it noted points into its entries, which a move keeps where they are and a copy would not.
    LibraryListing(LibraryListing&&) = default;
    LibraryListing& operator=(LibraryListing&&) = default;
    LibraryListing(const LibraryListing&) = delete;
    LibraryListing& operator=(const LibraryListing&) = delete;

    const std::vector<LibraryEntry>& entries() const { return m_entries; }
    // The entries of the group at exactly `groupPath`, listed now unless they were before; none when there is
    // no such group.
    const std::vector<LibraryEntry>& childrenOf(const std::string& groupPath);

    // Whether some book holds questions, and whether some book holds none. Each looks through what is listed
    // first and lists further groups only until it finds one.
    bool hasFilledBook();
    bool hasEmptyBook();

    // How many books and groups there are at every depth: what deleting the whole library takes away. Lists
    // every group.
    struct Totals {
        int books = 0;
        int groups = 0;
    };
    Totals totals();

    // The entry at `path`, matched ignoring the case of A to Z; null when there is none or `path` is empty.
    // Letter case is free on this file system, so "a.idx" and "A.IDX" may both exist: the exact path wins.
    // Lists only the groups that lead to it.
    const LibraryEntry* find(const std::string& path);

private:
    // `group`'s children, listed when they were not.
    std::vector<LibraryEntry>& listed(LibraryEntry& group);
    bool holds(EntryKind kind);
    bool holds(std::vector<LibraryEntry>& entries, EntryKind kind, bool mayList);
    void count(std::vector<LibraryEntry>& entries, Totals& totals);
    const LibraryEntry* find(std::vector<LibraryEntry>& entries, const std::string& path);

    Library m_library;
    MetDirectories m_met;
    std::vector<LibraryEntry> m_entries;
    // The groups whose children are listed; the entries never move once listed, as no level changes after.
    std::set<const LibraryEntry*> m_listedGroups;
};

} // namespace sumire
