#pragma once

#include "platform/posix/File.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace sumire::fuzz {

// One scratch file per fuzz process, refilled with each input and opened afresh by the parser, so that it
// meets the input through the same File and stream classes as in the program. The scratch files are
// refilled through descriptors held for the whole process: system calls are a large part of a short run.
class FuzzFile {
public:
    static FuzzFile& instance();

    // Replaces the scratch file's content with the input and returns its path.
    const std::string& fill(const std::uint8_t* data, std::size_t size);
    // A directory of the fuzz process for inputs that need several files.
    const std::string& directory() const { return m_directory; }
    // The five files of a book in that directory, the index file first.
    const std::array<std::string, 5>& bookPaths() const { return m_bookPaths; }
    // Replaces the content of the book's file `file` (an index into bookPaths) and returns its path.
    const std::string& fillBookFile(std::size_t file, const std::uint8_t* data, std::size_t size);

private:
    FuzzFile();
    ~FuzzFile();

    std::string m_directory;
    std::string m_path;
    std::array<std::string, 5> m_bookPaths;
    File m_input;
    std::array<File, 5> m_book;
};

} // namespace sumire::fuzz
