#include "dialogs/WordListImport.h"

#include "book/EditBook.h"
#include "dialogs/AnkiDeckImport.h"
#include "dialogs/BookSelectDialog.h"
#include "dialogs/ImportProgress.h"
#include "platform/qt/FileDialog.h"
#include "platform/qt/MessageBox.h"
#include "platform/qt/NoticeBox.h"

#include <QFile>

namespace sumire {

namespace {

const QString kFilter =
    QStringLiteral("単語リスト・書き出したファイル・Anki のデッキ(*.TXT;*.TSV;*.CSV;*.APKG;*.COLPKG)|"
                   "*.TXT;*.TSV;*.CSV;*.APKG;*.COLPKG|全てのファイル(*.*)|*.*||");

QString utf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

WordListImport::WordListImport(std::string dataDirectory, QWidget* parent)
    : m_dataDirectory(std::move(dataDirectory)),
      m_parent(parent)
{
}

// The file first, since what it is decides what it goes into: a word list into a book, a deck into a group.
void WordListImport::run()
{
    const QString file = FileDialog::openFile(m_parent, QStringLiteral("単語リストの取り込み"), kFilter);
    if (file.isEmpty()) {
        return;
    }
    const std::string path = QFile::encodeName(file).toStdString();
    if (AnkiDeckImport::isDeck(path)) {
        AnkiDeckImport(m_dataDirectory, m_parent).run(path);
        return;
    }
    BookSelectDialog selection(m_dataDirectory, m_parent);
    if (selection.exec() != QDialog::Accepted) {
        return;
    }
    // The book is held from here on, so that the rows it can still take are known while the file is read.
    // What the book has to tell comes in boxes of its own, before the import's outcome.
    NoticeBox notices;
    EditBook book(notices);
    try {
        book.open(selection.chosenPath());
    } catch (const Book::Error& error) {
        MessageBox::warning(m_parent, error);
        return;
    }
    m_file = file;
    import(book, path);
}

// The whole list goes in as one edit: a cancel or a failure takes back every question of it.
void WordListImport::import(EditBook& book, const std::string& path)
{
    ImportProgress progress(m_parent, QStringLiteral("単語リストを取り込んでいます。"), 500);
    try {
        const ImportJob::Outcome outcome = ImportJob(progress).run(book, path, TextDecoder::Encoding::Detect);
        progress.close();
        if (!outcome.stopped) {
            MessageBox::information(m_parent,
                                    (QStringList{utf8(outcome.message)} + progress.told()).join(QLatin1Char('\n')));
        }
    } catch (const ImportJob::Refusal& refusal) {
        showRefusal(refusal);
    } catch (const ImportJob::Error& error) {
        // Choosing no encoding was the user's own answer: nothing to tell.
        if (error.kind() != ImportJob::EncodingNotChosen) {
            showFailure(error);
        }
    } catch (const Book::Error& error) {
        MessageBox::warning(m_parent, error);
    } catch (const Error& error) {
        showFailure(error);
    }
}

void WordListImport::showRefusal(const ImportJob::Refusal& refusal)
{
    const ImportJob::RefusedRows told = ImportJob::refusedRows(refusal);
    QStringList rows;
    for (const ImportJob::RefusedRows::Row& row : told.rows) {
        rows << QStringLiteral("%1行目: %2").arg(row.line).arg(utf8(row.sentence));
    }
    if (!told.rest.empty()) {
        rows << utf8(told.rest);
    }
    MessageBox::warning(m_parent, m_file + QLatin1Char('\n') + MessageBox::textOf(refusal),
                        rows.join(QLatin1Char('\n')));
}

// The file, the line, and the core's sentence, which names the file beside it (a picture, a sound) with the reason
// the system refused it.
void WordListImport::showFailure(const Error& error)
{
    QString message = m_file + QLatin1Char('\n');
    if (error.cause.line != 0) {
        message += QStringLiteral("%1行目を取り込めません。問題は追加していません。\n").arg(error.cause.line);
    }
    MessageBox::warning(m_parent, message + MessageBox::textOf(error));
}

} // namespace sumire
