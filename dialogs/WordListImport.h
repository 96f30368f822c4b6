#pragma once

#include "book/Book.h"
#include "import/ImportJob.h"

#include <QString>

#include <string>

class QWidget;

namespace sumire {

class EditBook;

// Brings a teacher's word list, a spreadsheet saved as tab- or comma-separated text, or a text file the question
// management wrote with its pictures and sounds beside it, into a book as new questions: every row of it, or nothing
// when a row cannot be imported or the book cannot take them all. The file is chosen in the file dialog and then the
// book in the book selection; the core's ImportJob does the work, asking here which encoding a file is in when it
// reads in several, and the outcome is told in one message, which names every row that cannot be imported (the first
// 20 of them, then how many more). An Anki deck chosen there goes into a group instead, through AnkiDeckImport.
class WordListImport {
public:
    WordListImport(std::string dataDirectory, QWidget* parent);

    void run();

private:
    // Runs the job on the file at `path` and tells its outcome.
    void import(EditBook& book, const std::string& path);
    void showRefusal(const ImportJob::Refusal& refusal);
    void showFailure(const Error& error);

    std::string m_dataDirectory;
    QWidget* m_parent;
    // The file being imported, as messages name it.
    QString m_file;
};

} // namespace sumire
