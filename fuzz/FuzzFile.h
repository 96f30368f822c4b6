#pragma once

#include "platform/posix/File.h"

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
    // The scratch file opened for reading, positioned at its start.
    File open();
    // A directory of the fuzz process for inputs that need several files.
    const std::string& directory() const { return m_directory; }

private:
    FuzzFile();
    ~FuzzFile();

    std::string m_directory;
    std::string m_path;
};

} // namespace sumire::fuzz
