#pragma once

#include "platform/posix/File.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace sumire::fuzz {

// One scratch file per fuzz process, refilled with each input and opened afresh, so that the parsers meet
// the input through the same File and stream classes as in the program.
class FuzzFile {
public:
    static FuzzFile& instance();

    // Replaces the scratch file's content with the input and returns its path.
    const std::string& fill(const std::uint8_t* data, std::size_t size);
    // A directory of the fuzz process for inputs that need several files.
    const std::string& directory() const { return m_directory; }
    // The five files of a book in that directory, the index file first.
    const std::array<std::string, 5>& bookPaths() const { return m_bookPaths; }

private:
    FuzzFile();
    ~FuzzFile();

    std::string m_directory;
    std::string m_path;
    std::array<std::string, 5> m_bookPaths;
};

} // namespace sumire::fuzz
