#pragma once

#include "import/ImportFile.h"

#include <cstddef>
#include <string>

namespace sumire::cli {

// Reads a file to import (or standard input, "-") through the core's ImportFile, with the tool's messages:
// every fault names the file and the line, every row that cannot be imported is named (the first 20 of
// them, then how many more), and notes go to standard error as warnings.
class ImportText {
public:
    static constexpr const char* kStandardInput = "-";

    // At most `capacity` questions. Raises a ToolError when the file cannot be read or holds a row that
    // cannot be imported, and the book's BookFull when it holds more questions than `capacity`.
    static ImportFile::Result read(const std::string& path, TextDecoder::Encoding encoding, std::size_t capacity);
    // The name of `path` in messages.
    static std::string nameOf(const std::string& path);

private:
    // Where the bytes come from, and how to start them over (a file can, standard input cannot).
    struct Input {
        TextDecoder::Source source;
        TextDecoder::Rewind rewind;
    };

    static Input inputOf(const std::string& path);
    static void reportRefusals(const ImportFile::Result& result, const std::string& name);
    static void warn(const ImportFile::Result& result, const std::string& name);
};

} // namespace sumire::cli
