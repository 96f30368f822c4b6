#pragma once

#include "import/ImportJob.h"

#include <string>

namespace sumire::cli {

// The import job in the tool's words: every fault names the file and the line, every row that cannot be imported
// is named (the first 20 of them, then how many more), and the job's listener is the tool's (ImportReport).
class ImportText {
public:
    // Imports the file at `path` (standard input for "-") into `book` in `encoding` (Detect to find it) and returns
    // the line that says what was added. Raises a ToolError, and the book's Book::Error.
    std::string run(EditBook& book, const std::string& path, TextDecoder::Encoding encoding);
};

} // namespace sumire::cli
