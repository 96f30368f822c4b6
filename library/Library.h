#pragma once

#include "library/LibraryEntry.h"
#include "storage/Error.h"

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace sumire {

// The groups and books below the data directory. Keeps no state but the data directory itself, outside of
// which it never creates or removes anything. Listing follows links to directories, as groups kept elsewhere;
// creating and removing never go through a link found inside.
//
// The directories met while one listing of the library goes on, by what tells them apart on disk: a link to one
// of them is not followed, which ends every loop of links and shows a directory that many links lead to through
// one of them at most. Groups are listed as they are opened, so which link that is, and whether a directory
// shown through a link also shows where it stands itself, depends on the order in which they are opened.
using MetDirectories = std::set<std::pair<std::uint64_t, std::uint64_t>>;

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

    // The groups and books directly in `directory` (ending with "/"), in the library order, the groups' own
    // children left unlisted; nothing when it cannot be read. Notes `directory` and what it shows in `met`.
    std::vector<LibraryEntry> list(const std::string& directory, MetDirectories& met) const;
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
