#pragma once

#include "library/Library.h"
#include "platform/posix/ScratchDirectory.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sumire {

// Books made away from the library, in a folder of their own inside the data directory, and moved into a
// group only once every one of them is whole; until then the library does not see them, and whatever stops
// the work takes the folder and all in it away. Each book goes under the groups its levels name, which are
// made where they are missing, and takes the first name free there of "名前", "名前 (2)", "名前 (3)", …
class ScratchLibrary {
public:
    // Raises DeckError ScratchFailed.
    ScratchLibrary(const Library& library, std::string group);
    ScratchLibrary(const ScratchLibrary&) = delete;
    ScratchLibrary& operator=(const ScratchLibrary&) = delete;

    // A new empty book for `levels` (its groups, then its name, each one path component), returning its index
    // path in the scratch folder. Raises Library::Error.
    std::string newBook(std::vector<std::string> levels);
    // Moves every book into the group, in the order made, and returns their index paths there. Raises
    // Library::Error when a group cannot be made, DeckError ScratchFailed when a file cannot be moved.
    std::vector<std::string> moveIn();

private:
    struct Made {
        std::string scratchPath;
        std::vector<std::string> levels;
    };

    std::string groupFor(const std::vector<std::string>& levels);
    std::string freeName(const std::string& group, const std::string& name) const;

    const Library& m_library;
    std::string m_group;
    ScratchDirectory m_scratch;
    std::vector<Made> m_made;
};

} // namespace sumire
