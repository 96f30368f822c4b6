#pragma once

#include "platform/posix/File.h"

#include <string>

namespace sumire {

// A temporary file that goes away unless it has been renamed into place: a file is replaced whole or not at all.
class TemporaryFile {
public:
    // Creates the file in `directory` (an empty one: $TMPDIR, else /tmp), readable by its owner only; raises
    // File::Failure.
    explicit TemporaryFile(const std::string& directory);
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    File& file() { return m_file; }
    // Where the file is, for a program that reads or writes it by name.
    const std::string& path() const { return m_path; }
    // Flushes the file and renames it to `path`; raises File::Failure.
    void commitAs(const std::string& path);

    // The directory of `path`, for a temporary file beside it.
    static std::string directoryOf(const std::string& path);

private:
    std::string m_path;
    File m_file;
    bool m_committed = false;
};

} // namespace sumire
