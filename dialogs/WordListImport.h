#pragma once

#include "import/ImportedQuestion.h"

#include <cstdint>
#include <string>
#include <vector>

class QWidget;

namespace sumire {

class FileReader;

// Brings a teacher's word list, a spreadsheet saved as tab- or comma-separated text in UTF-8, UTF-16 or cp932,
// or a text file the question management wrote with its pictures and sounds beside it, into a book as new questions: every row of it, or nothing when a line is faulty or the book cannot take
// them all. The book is chosen in the book selection and the file in the file dialog; the outcome is told in
// one message.
class WordListImport {
public:
    // A larger file is no word list; it is refused before it is read.
    static constexpr std::uint32_t kMaxFileBytes = std::uint32_t{256} << 20;

    WordListImport(std::string dataDirectory, QWidget* parent);

    void run();

private:
    // The questions of the file `path` open in `reader`; raises TextDecoder::Error, WordList::Error or
    // ExportFile::Error at a faulty line, or a DataStream::Error when the file cannot be read.
    static std::vector<ImportedQuestion> parse(FileReader& reader, const std::string& path);
    // Appends the rows to the book at `bookPath`, with a progress dialog; false when nothing was added.
    bool addAll(const std::string& bookPath, const std::vector<ImportedQuestion>& entries);

    std::string m_dataDirectory;
    QWidget* m_parent;
};

} // namespace sumire
