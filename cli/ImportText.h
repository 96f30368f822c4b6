#pragma once

#include "import/ImportFile.h"

#include <cstddef>
#include <string>
#include <vector>

namespace sumire::cli {

// Tells the outcome of the core's ImportFile in the tool's words: every fault names the file and the line,
// every row that cannot be imported is named (the first 20 of them, then how many more), and notes go to
// standard error as warnings.
class ImportText {
public:
    // Reads the file at `path` (standard input for "-"), at most `capacity` questions. Raises a ToolError
    // when the file cannot be read or holds a row that cannot be imported, and the book's BookFull when it
    // holds more questions than `capacity`.
    static ImportFile::Result read(const std::string& path, TextDecoder::Encoding encoding, std::size_t capacity);
    // Adds the questions read from `path` to `book` as one edit, with a progress line. Raises a ToolError
    // at the line of a question that cannot be added, and nothing is added then.
    static void add(EditBook& book, const std::vector<ImportedQuestion>& questions, const std::string& path);

private:
    // The name of `path` in messages.
    static std::string nameOf(const std::string& path);
    static void reportRefusals(const ImportFile::Result& result, const std::string& name);
    static void warn(const ImportFile::Result& result, const std::string& name);
};

} // namespace sumire::cli
