/*
 * Takes a deck file through group choice, import and report, in that order and within one call.
 * Giving up the group selection or cancelling the import ends the run without a message, while an
 * error ends it with a warning. The library is opened on the same data directory that the
 * selection showed, and the chosen path goes to the importer as the destination.
 */
#include "dialogs/AnkiDeckImport.h"

#include "book/Book.h"
#include "content/AsciiCase.h"
#include "dialogs/BookSelectDialog.h"
#include "dialogs/ImportProgress.h"
#include "interop/DeckError.h"
#include "interop/DeckPorter.h"
#include "platform/qt/MessageBox.h"

namespace sumire {

AnkiDeckImport::AnkiDeckImport(std::string dataDirectory, QWidget* parent)
    : m_dataDirectory(std::move(dataDirectory)),
      m_parent(parent)
{
}

// Judges by the ending of the path alone; the file is not opened.
bool AnkiDeckImport::isDeck(const std::string& path)
{
    return endsWithIgnoringAsciiCase(path, ".apkg") || endsWithIgnoringAsciiCase(path, ".colpkg");
}

void AnkiDeckImport::run(const std::string& deckPath)
{
    BookSelectDialog selection(m_dataDirectory, m_parent);
    // Must precede exec, which sets up the OK button by this choice.
    selection.setChoosesGroup(true);
    if (selection.exec() != QDialog::Accepted) {
        return;
    }
    const Library library(m_dataDirectory);
    // Shown at once: reading the deck takes its time before the first card counts.
    ImportProgress progress(m_parent, QStringLiteral("Anki のデッキを取り込んでいます。"), 0);
    progress.start();
    AnkiImport::Result result;
    try {
        result = DeckPorter::installed().importDeck(library, deckPath, selection.chosenPath(), progress);
    } catch (const DeckError& error) {
        // The progress dialog is closed before each message, so that it does not stay up beside
        // it. This message puts the deck's path on a line above the error's text.
        progress.close();
        MessageBox::warning(m_parent, QString::fromStdString(deckPath) + QLatin1Char('\n') + MessageBox::textOf(error));
        return;
    } catch (const Error& error) {
        progress.close();
        MessageBox::warning(m_parent, error);
        return;
    }
    progress.close();
    if (result.cancelled) {
        return;
    }
    QStringList books;
    for (const AnkiImport::MadeBook& book : result.books) {
        books << QString::fromStdString(DeckPorter::installed().bookLine(library, book));
    }
    const QString text = books.isEmpty() ? QStringLiteral("問題にできるカードがないため、問題集を作っていません。")
                                         : QStringLiteral("問題集を %1 冊作りました。\n").arg(books.size()) +
                                               books.join(QLatin1Char('\n'));
    // An import that made no book is told as a warning. What the progress gathered goes along as
    // separate text in both cases.
    MessageBox::show(m_parent, text, books.isEmpty() ? QMessageBox::Warning : QMessageBox::Information, QMessageBox::Ok,
                     QMessageBox::NoButton, MessageBox::caption(), progress.told().join(QLatin1Char('\n')));
}

} // namespace sumire
