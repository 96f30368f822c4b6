#pragma once

#include <string>
#include <vector>

namespace sumire {

// A group is a directory; a book is its index file, filled when that file holds at least one question.
enum class EntryKind { Group, FilledBook, EmptyBook };

// One node of the library tree. A group's path ends with "/"; a book's path is its index file as found on disk.
struct LibraryEntry {
    std::string name;
    std::string path;
    EntryKind kind = EntryKind::Group;
    std::vector<LibraryEntry> children;
};

// True when `a` stands before its sibling `b`: groups before books, then by the code-table (cp932) bytes of the
// path, ignoring the case of A-Z on every byte, with the separator sorting where a backslash would (after the
// digits, before the letters). A name the code table cannot hold stands after every one it can; such names
// order among themselves by their UTF-8 bytes in the same way.
bool entryOrder(const LibraryEntry& a, const LibraryEntry& b);
// Puts sibling entries in that order, each name converted once rather than at every comparison: a group of
// thousands of books is sorted without converting its names thousands of times over.
void sortSiblings(std::vector<LibraryEntry>& entries);

} // namespace sumire
