#pragma once

#include "library/Library.h"
#include "library/ProgramFolder.h"
#include "storage/NoticeSink.h"

#include <string>

namespace sumire {

// The library with the learning record beside it: a book or a group removed takes its answers in the record
// along, so that a book made later under the same name starts without them.
class RecordedLibrary {
public:
    // A record that cannot forget what was removed is told to `notices` as a Caution notice: the books are gone
    // all the same.
    RecordedLibrary(const Library& library, NoticeSink& notices);

    // Each removes from the library as Library does, then forgets the answers of what it removed.
    void removeBook(const std::string& indexPath) const;
    void removeGroup(const std::string& directory) const;
    // Every book and group below the data directory.
    void removeAll() const;

private:
    void forget(const std::string& path) const;

    const Library& m_library;
    ProgramFolder m_folder;
    NoticeSink& m_notices;
};

} // namespace sumire
