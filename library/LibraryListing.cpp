/*
 * Keeps a library tree that grows as it is asked about. Lookups, searches and counts walk it depth
 * first and reach a group's children through `listed()`, which reads a directory on the first
 * request and returns the stored entries afterwards. All listings share one set of met
 * directories, so the order of requests can decide which link to a directory is shown.
 */
#include "library/LibraryListing.h"

#include "content/AsciiCase.h"

#include <algorithm>

namespace sumire {

namespace {

bool leadsTo(const LibraryEntry& group, const std::string& path)
{
    // A group's path ends with "/", so "a/" leads to "a/x.IDX" but not to "ab/x.IDX"; the group's
    // own path is not longer and fails.
    return group.kind == EntryKind::Group && path.size() > group.path.size() &&
           equalsIgnoringAsciiCase(group.path, path.substr(0, group.path.size()));
}

} // namespace

// `m_met` is declared before `m_entries`, so it is already constructed when listing the top level
// fills it.
LibraryListing::LibraryListing(const Library& library, const std::string& preselectPath)
    : m_library(library),
      m_entries(library.list(library.dataDirectory(), m_met))
{
    // The result is dropped; the call is made for the groups it lists on the way.
    find(preselectPath);
}

std::vector<LibraryEntry>& LibraryListing::listed(LibraryEntry& group)
{
    // Groups are known by address, so an empty one is not read again, and `entries` vectors must
    // not reallocate once listed.
    if (m_listedGroups.insert(&group).second) {
        group.children = m_library.list(group.path, m_met);
    }
    return group.children;
}

const std::vector<LibraryEntry>& LibraryListing::childrenOf(const std::string& groupPath)
{
    // Static because the caller gets a reference that must outlive the call.
    static const std::vector<LibraryEntry> none;
    std::vector<LibraryEntry>* level = &m_entries;
    for (;;) {
        const auto group = std::find_if(level->begin(), level->end(), [&](const LibraryEntry& entry) {
            return entry.kind == EntryKind::Group && groupPath.starts_with(entry.path);
        });
        if (group == level->end()) {
            return none;
        }
        // Goes one level down per round; the group asked for is itself listed before its path is
        // compared.
        level = &listed(*group);
        if (group->path == groupPath) {
            return *level;
        }
    }
}

bool LibraryListing::hasFilledBook()
{
    return holds(EntryKind::FilledBook);
}

bool LibraryListing::hasEmptyBook()
{
    return holds(EntryKind::EmptyBook);
}

bool LibraryListing::holds(EntryKind kind)
{
    // The first pass reads no directory; only when it finds nothing does the second list further
    // groups.
    return holds(m_entries, kind, false) || holds(m_entries, kind, true);
}

// Depth first, in the order shown; without `mayList` only through the groups listed already.
bool LibraryListing::holds(std::vector<LibraryEntry>& entries, EntryKind kind, bool mayList)
{
    for (LibraryEntry& entry : entries) {
        if (entry.kind == kind) {
            return true;
        }
        if (entry.kind == EntryKind::Group && (mayList || m_listedGroups.contains(&entry)) &&
            holds(listed(entry), kind, mayList)) {
            return true;
        }
    }
    return false;
}

LibraryListing::Totals LibraryListing::totals()
{
    Totals totals;
    count(m_entries, totals);
    return totals;
}

void LibraryListing::count(std::vector<LibraryEntry>& entries, Totals& totals)
{
    for (LibraryEntry& entry : entries) {
        if (entry.kind == EntryKind::Group) {
            ++totals.groups;
            count(listed(entry), totals);
        } else {
            ++totals.books;
        }
    }
}

const LibraryEntry* LibraryListing::find(const std::string& path)
{
    return path.empty() ? nullptr : find(m_entries, path);
}

const LibraryEntry* LibraryListing::find(std::vector<LibraryEntry>& entries, const std::string& path)
{
    const LibraryEntry* found = nullptr;
    for (LibraryEntry& entry : entries) {
        // With "a.idx" and "A.IDX" side by side, a search for "A.IDX" meets "a.idx" first, keeps
        // it in `found` and goes on until the exact path returns; without an exact one, the first
        // match stands.
        const LibraryEntry* candidate = equalsIgnoringAsciiCase(entry.path, path) ? &entry
                                        : leadsTo(entry, path)                    ? find(listed(entry), path)
                                                                                  : nullptr;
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
