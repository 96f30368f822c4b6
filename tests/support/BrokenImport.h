#pragma once

#include <cstddef>
#include <string>

namespace sumire::test {

// An export file whose one question's answer picture beside it cannot be read (a link to nothing): the import of it
// fails at `line`, in `sentence`, which the window and the tool both tell.
struct BrokenImport {
    std::string path;
    std::size_t line = 0;
    std::string sentence;

    // Writes it in `folder`.
    static BrokenImport write(const std::string& folder);
};

} // namespace sumire::test
