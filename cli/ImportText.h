#pragma once

#include "import/ImportJob.h"
#include "import/ImportListener.h"

#include <memory>
#include <string>

namespace sumire::cli {

class ProgressLine;

// The import job in the tool's words: every fault names the file and the line, every row that cannot be imported
// is named (the first 20 of them, then how many more), warnings go to standard error, and a long import shows a
// progress line. A file that reads in several encodings is refused, naming them, unless --encoding chose one.
class ImportText : public ImportListener {
public:
    ImportText();
    ~ImportText() override;

    // Imports the file at `path` (standard input for "-") into `book` in `encoding` (Detect to find it) and returns
    // the line that says what was added. Raises a ToolError, and the book's Book::Error.
    std::string run(EditBook& book, const std::string& path, TextDecoder::Encoding encoding);

    std::optional<TextDecoder::Encoding> chooseEncoding(const EncodingQuestion& question) override;
    bool progress(std::size_t added, std::size_t total) override;
    void warn(const ImportWarning& warning) override;

private:
    std::string m_name;
    std::unique_ptr<ProgressLine> m_progress;
};

} // namespace sumire::cli
