#include "dialogs/WordListImport.h"

#include "book/EditBook.h"
#include "dialogs/AnkiDeckImport.h"
#include "dialogs/BookSelectDialog.h"
#include "dialogs/EncodingDialog.h"
#include "platform/qt/FileDialog.h"
#include "platform/qt/FileReason.h"
#include "platform/qt/MessageBox.h"
#include "platform/qt/NoticeBox.h"

#include <QFile>
#include <QProgressDialog>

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

WordListImport::~WordListImport() = default;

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
    try {
        const ImportJob::Outcome outcome = ImportJob(*this).run(book, path, TextDecoder::Encoding::Detect);
        if (!outcome.stopped) {
            MessageBox::information(m_parent,
                                    (QStringList{utf8(outcome.message)} + m_warnings).join(QLatin1Char('\n')));
        }
    } catch (const ImportJob::Error& error) {
        showRefusal(error);
    } catch (const ImportFile::Error& error) {
        showFailure(error);
    } catch (const Book::Error& error) {
        MessageBox::warning(m_parent, error);
    } catch (const Error& error) {
        MessageBox::warning(m_parent, utf8(error.message));
    }
}

std::optional<TextDecoder::Encoding> WordListImport::chooseEncoding(const EncodingQuestion& question)
{
    EncodingDialog dialog(question, m_parent);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.chosen();
}

bool WordListImport::progress(std::size_t added, std::size_t total)
{
    if (!m_progress) {
        m_progress =
            std::make_unique<QProgressDialog>(QStringLiteral("単語リストを取り込んでいます。"),
                                              QStringLiteral("キャンセル"), 0, static_cast<int>(total), m_parent);
        m_progress->setWindowTitle(MessageBox::caption());
        m_progress->setWindowModality(Qt::WindowModal);
        m_progress->setMinimumDuration(500);
    }
    m_progress->setValue(static_cast<int>(added));
    return !m_progress->wasCanceled();
}

void WordListImport::warn(const ImportWarning& warning)
{
    m_warnings << utf8(warning.message);
}

void WordListImport::showRefusal(const ImportJob::Error& error)
{
    // Choosing no encoding was the user's own answer: nothing to tell.
    if (error.code == ImportJob::EncodingNotChosen) {
        return;
    }
    QStringList rows;
    for (const WordList::Error& fault : error.refused.items()) {
        rows << QStringLiteral("%1行目: %2").arg(fault.line).arg(utf8(ImportJob::reasonOf(fault)));
    }
    if (error.refused.rest() > 0) {
        rows << QStringLiteral("ほか %1 行").arg(error.refused.rest());
    }
    MessageBox::warning(m_parent, m_file + QLatin1Char('\n') + utf8(ImportJob::sentenceOf(error)),
                        rows.join(QLatin1Char('\n')));
}

// The file, the line and the reason, and the file the system refused with its reason: the import file itself,
// named once then, or a picture or sound beside it.
void WordListImport::showFailure(const ImportFile::Error& error)
{
    QString message = utf8(ImportJob::reasonOf(error));
    if (error.line != 0) {
        message = QStringLiteral("%1行目を取り込めません。問題は追加していません。\n%2").arg(error.line).arg(message);
    }
    if (error.file.empty() && error.reason != 0) {
        MessageBox::warning(m_parent, message + QLatin1Char('\n') +
                                          FileReason::of(QFile::encodeName(m_file).toStdString(), error.reason));
        return;
    }
    if (!error.file.empty()) {
        message += QLatin1Char('\n') + FileReason::of(error.file, error.reason);
    }
    MessageBox::warning(m_parent, m_file + QLatin1Char('\n') + message);
}

} // namespace sumire
