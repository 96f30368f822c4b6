#pragma once

#include "library/LibraryEntry.h"
#include "storage/Error.h"

#include <cstdint>
#include <string>

namespace sumire {

// The groups and books below the data directory. Keeps no state but the data directory itself, outside of
// which it never creates or removes anything. Listing follows links to directories, as groups kept elsewhere;
// creating and removing never go through a link found inside.
class Library {
public:
    enum class Code : std::int32_t { AlreadyExists = 0, BookNotCreated = 1, GroupNotCreated = 2, Count };
    using enum Code;
    friend const char* messageOf(Code code);
    using Error = ErrorOf<Code>;

    // `dataDirectory` is taken as a directory whether or not it ends with "/".
    explicit Library(std::string dataDirectory);

    // The data directory's path, ending with "/".
    const std::string& dataDirectory() const { return m_root; }

    // Appends the groups and books of `directory` (ending with "/") to `parent`'s children, each group's own
    // children listed and sorted; `parent`'s children are left for the caller to sort. A link to a
    // directory listed already is not followed, so that a loop of links ends.
    void scan(const std::string& directory, LibraryEntry& parent) const;
    // Both return the new entry's path; `name` must be one path component.
    std::string createBook(const std::string& parent, const std::string& name) const;
    std::string createGroup(const std::string& parent, const std::string& name) const;
    void removeBook(const std::string& indexPath) const;
    // Removes what `directory` holds and, when `removeSelf` is set, the directory too, but never the data
    // directory itself.
    void removeTree(const std::string& directory, bool removeSelf) const;

private:
    bool holdsDirectory(const std::string& directory) const;
    bool holdsBook(const std::string& indexPath) const;

    std::string m_root;
};

} // namespace sumire
