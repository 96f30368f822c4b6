#pragma once

#include "library/Library.h"
#include "library/ProgramFolder.h"

#include <optional>
#include <string>

namespace sumire {

// The library with the learning record beside it: a book or a group removed takes its answers in the record
// along, so that a book made later under the same name starts without them.
class RecordedLibrary {
public:
    explicit RecordedLibrary(const Library& library);

    // Each removes from the library as Library does, then forgets the answers of what it removed. They return
    // the sentence to tell when the record could not forget them (the books are gone all the same).
    std::optional<std::string> removeBook(const std::string& indexPath) const;
    std::optional<std::string> removeGroup(const std::string& directory) const;
    // Every book and group below the data directory.
    std::optional<std::string> removeAll() const;

private:
    std::optional<std::string> forget(const std::string& path) const;

    const Library& m_library;
    ProgramFolder m_folder;
};

} // namespace sumire
