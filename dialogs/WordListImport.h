#pragma once

#include "book/Book.h"
#include "import/ImportFile.h"

#include <QString>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace sumire {

class EditBook;

// Brings a teacher's word list, a spreadsheet saved as tab- or comma-separated text in UTF-8, UTF-16 or cp932,
// or a text file the question management wrote with its pictures and sounds beside it, into a book as new
// questions: every row of it, or nothing when a row cannot be imported or the book cannot take them all. The
// file is chosen in the file dialog and then the book in the book selection; the core's ImportFile does the
// work and the outcome is told in one message, which names every row that cannot be imported (the first 20 of
// them, then how many more). An Anki deck chosen there goes into a group instead, through AnkiDeckImport.
class WordListImport {
public:
    WordListImport(std::string dataDirectory, QWidget* parent);

    void run();

private:
    // The questions of the file at `path`, at most `capacity`; nullopt when a message has told why there
    // are none to add. A file that may be EUC-JP is read again as EUC-JP when the user says so.
    std::optional<ImportFile::Result> read(const std::string& path, std::size_t capacity);
    // Tells the rows that cannot be imported; false when there are none.
    bool refuseRows(const ImportFile::Result& result);
    // Appends the rows to `book`, with a progress dialog; false when nothing was added.
    bool addAll(EditBook& book, const std::vector<ImportedQuestion>& entries, const std::string& path);
    void showFailure(const ImportFile::Error& error, const std::string& path);
    void showBookFailure(EditBook& book, const Book::Error& error);

    std::string m_dataDirectory;
    QWidget* m_parent;
};

} // namespace sumire
