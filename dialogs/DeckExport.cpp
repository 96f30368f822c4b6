/*
 * Runs an export as one blocking sequence: book selection, file dialog, opening the book for
 * reading, then the installed DeckPorter's work behind a progress dialog. A dialog that is
 * cancelled ends the run without a message, while an error caught on the way ends it with a
 * warning. The porter gets everything through one job, whose callback moves the bar and reports
 * the cancel button, and whose NoticeLog is read once the work is over.
 */
#include "dialogs/DeckExport.h"

#include "book/EditBook.h"
#include "dialogs/BookSelectDialog.h"
#include "interop/DeckPorter.h"
#include "learning/LearningRecord.h"
#include "library/ProgramFolder.h"
#include "platform/qt/FileDialog.h"
#include "platform/qt/MessageBox.h"
#include "platform/qt/NoticeBox.h"
#include "storage/NoticeLog.h"

#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>

namespace sumire {

namespace {

const QString kTitle = QStringLiteral("Anki 形式で書き出し");
// A caption and its pattern separated by | and closed by ||, which is not the form of Qt's own
// filters.
const QString kFilter = QStringLiteral("Anki のデッキ(*.apkg)|*.apkg||");

QString text(const std::string& utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

} // namespace

DeckExport::DeckExport(std::string dataDirectory, QWidget* parent)
    : m_dataDirectory(std::move(dataDirectory)),
      m_parent(parent)
{
}

void DeckExport::run()
{
    BookSelectDialog selection(m_dataDirectory, m_parent);
    if (selection.exec() != QDialog::Accepted) {
        return;
    }
    const std::string bookPath = selection.chosenPath();
    // Only the last suffix is dropped: "a.b.c" gives "a.b". The name serves both as the deck's
    // name and as the file name proposed below.
    const QString deckName = QFileInfo(QFile::decodeName(bookPath.c_str())).completeBaseName();
    const QString file =
        FileDialog::saveFile(m_parent, kTitle, kFilter, QStringLiteral("apkg"), deckName + QStringLiteral(".apkg"));
    if (file.isEmpty()) {
        return;
    }
    // Declared before the book, which is constructed with it, so that it is destroyed after the
    // book.
    NoticeBox bookNotices;
    EditBook book(bookNotices);
    try {
        book.openForReading(bookPath);
    } catch (const Book::Error& error) {
        MessageBox::warning(m_parent, error);
        return;
    }
    const ProgramFolder folder = ProgramFolder::holding(m_dataDirectory);
    LearningRecord record(folder.recordFile());
    // The questions left out are told below the outcome, in its one message.
    NoticeLog leftOut;
    QProgressDialog progress(QStringLiteral("Anki のデッキを書き出しています。"), QStringLiteral("キャンセル"), 0, 100,
                             m_parent);
    progress.setWindowTitle(MessageBox::caption());
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    // The job holds the address of the record and its callback a reference to the progress dialog,
    // so both must live until exportDeck returns.
    const DeckPorter::Export job{book,
                                 deckName.toStdString(),
                                 &record,
                                 folder.bookKey(bookPath),
                                 leftOut,
                                 [&progress](std::size_t done, std::size_t total) {
                                     // Percent, rounded down: 50 of 200 gives 25. A total of 0
                                     // counts as finished, which also avoids dividing by zero.
                                     progress.setValue(total == 0 ? 100 : static_cast<int>(done * 100 / total));
                                     // For a modal dialog setValue processes pending events, so a
                                     // click on キャンセル is already seen here.
                                     return !progress.wasCanceled();
                                 }};
    const std::string out = QFile::encodeName(file).toStdString();
    AnkiExport::Summary summary;
    std::string sentence;
    try {
        DeckPorter& porter = DeckPorter::installed();
        if (!porter.exportDeck(job, out, summary)) {
            return;
        }
        sentence = porter.sentence(summary, out);
    } catch (const AnkiExport::Error& error) {
        // Takes the progress dialog down before the message opens, as on the other ways to a
        // message below.
        progress.reset();
        MessageBox::warning(m_parent, error);
        return;
    } catch (const DeckPorter::Error& error) {
        progress.reset();
        MessageBox::warning(m_parent, error);
        return;
    }
    progress.reset();
    QStringList warnings;
    for (const Notice& notice : leftOut.notices()) {
        warnings << text(notice.text);
    }
    if (warnings.isEmpty()) {
        MessageBox::information(m_parent, text(sentence));
    } else {
        MessageBox::warning(m_parent, text(sentence), warnings.join(QLatin1Char('\n')));
    }
}

} // namespace sumire
