#pragma once

#include "import/WordList.h"

#include <cstdint>
#include <string>
#include <vector>

class QWidget;

namespace sumire {

class FileReader;

// Brings a teacher's word list, a spreadsheet saved as tab- or comma-separated text in UTF-8, UTF-16 or cp932,
// into a book as new questions: every row of it, or nothing when a line is faulty or the book cannot take
// them all. The book is chosen in the book selection and the file in the file dialog; the outcome is told in
// one message.
class WordListImport {
public:
    // A larger file is no word list; it is refused before it is read.
    static constexpr std::uint32_t kMaxFileBytes = std::uint32_t{256} << 20;

    WordListImport(std::string dataDirectory, QWidget* parent);

    void run();

private:
    // The rows of the file open in `reader`; raises TextDecoder::Error or WordList::Error at a faulty line,
    // or a DataStream::Error when the file cannot be read.
    static std::vector<WordList::Entry> parse(FileReader& reader);
    // Appends the rows to the book at `bookPath`, with a progress dialog; false when nothing was added.
    bool addAll(const std::string& bookPath, const std::vector<WordList::Entry>& entries);

    std::string m_dataDirectory;
    QWidget* m_parent;
};

} // namespace sumire
