#include "dialogs/WordListImport.h"

#include "book/EditBook.h"
#include "content/Cp932.h"
#include "dialogs/AnkiDeckImport.h"
#include "dialogs/BookSelectDialog.h"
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

const QString kMaybeEucJp = QStringLiteral("cp932 (Shift_JIS) として読みましたが、半角カナや使われることの少ない漢字"
                                           "ばかりで、EUC-JP かもしれません。EUC-JP として読み直しますか?");

// The reason a line cannot be imported, the character named when one cannot be stored.
template <typename Fault> QString reasonOf(const Fault& fault)
{
    if (fault.character.empty()) {
        return QString::fromUtf8(fault.message);
    }
    return QString::fromStdString(Cp932::characterName(fault.character, fault.codePoint) + " は" + fault.message);
}

QString linesOf(const FirstFew<std::size_t>& lines)
{
    QStringList numbers;
    for (const std::size_t line : lines.items()) {
        numbers << QString::number(line);
    }
    QString text = numbers.join(QStringLiteral("、")) + QStringLiteral(" 行目");
    if (lines.rest() > 0) {
        text += QStringLiteral(" ほか %1 行").arg(lines.rest());
    }
    return text;
}

QString doneMessage(const ImportFile::Result& result)
{
    QString message = QStringLiteral("%1問の問題を追加しました。").arg(result.questions.size());
    if (!result.literalQuotes.empty()) {
        message += QStringLiteral("\n%1: \" で始まる値に閉じる \" がないため、\" を文字として読みました。")
                       .arg(linesOf(result.literalQuotes));
    }
    return message;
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
    EditBook book;
    try {
        book.open(selection.chosenPath());
    } catch (const Book::Error& error) {
        showBookFailure(book, error);
        return;
    }
    const std::optional<ImportFile::Result> result =
        read(path, static_cast<std::size_t>(Book::kMaxQuestions - book.count()));
    if (!result || refuseRows(*result)) {
        return;
    }
    if (result->questions.empty()) {
        MessageBox::warning(m_parent, QStringLiteral("取り込む問題がありません。"));
        return;
    }
    if (addAll(book, result->questions, path)) {
        MessageBox::information(m_parent, doneMessage(*result));
    }
}

std::optional<ImportFile::Result> WordListImport::read(const std::string& path, std::size_t capacity)
{
    TextDecoder::Encoding encoding = TextDecoder::Encoding::Detect;
    try {
        ImportFile::Result result = ImportFile::read(path, encoding, capacity);
        if (result.maybeEucJp && MessageBox::askYesNo(m_parent, kMaybeEucJp, QMessageBox::Warning)) {
            result = ImportFile::read(path, TextDecoder::Encoding::EucJp, capacity);
        }
        if (result.overCapacity) {
            MessageBox::warning(m_parent, QString::fromUtf8(Book::Error(Book::BookFull).message));
            return std::nullopt;
        }
        return result;
    } catch (const ImportFile::Error& error) {
        showFailure(error, path);
    }
    return std::nullopt;
}

bool WordListImport::refuseRows(const ImportFile::Result& result)
{
    if (result.refused.empty()) {
        return false;
    }
    QStringList rows;
    for (const WordList::Error& fault : result.refused.items()) {
        rows << QStringLiteral("%1行目: %2").arg(fault.line).arg(reasonOf(fault));
    }
    if (result.refused.rest() > 0) {
        rows << QStringLiteral("ほか %1 行").arg(result.refused.rest());
    }
    MessageBox::warning(
        m_parent,
        QStringLiteral("取り込めない行が %1 行あります。問題は追加していません。").arg(result.refused.count()),
        rows.join(QLatin1Char('\n')));
    return true;
}

// The whole list goes in as one edit: a cancel or a failure takes back every question of it.
bool WordListImport::addAll(EditBook& book, const std::vector<ImportedQuestion>& entries, const std::string& path)
{
    QProgressDialog progress(QStringLiteral("単語リストを取り込んでいます。"), QStringLiteral("キャンセル"), 0,
                             static_cast<int>(entries.size()), m_parent);
    progress.setWindowTitle(MessageBox::caption());
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    try {
        return ImportFile::add(book, entries, [&progress](std::size_t added) {
            progress.setValue(static_cast<int>(added));
            return !progress.wasCanceled();
        });
    } catch (const ImportFile::Error& error) {
        showFailure(error, path);
    } catch (const Book::Error& error) {
        showBookFailure(book, error);
    } catch (const Error& error) {
        MessageBox::warning(m_parent, QString::fromUtf8(error.message));
    }
    return false;
}

// What the book had to tell first; then its message, and the file the system refused with its reason when
// the book names one (a book in use, a journal that cannot be written on a full disk).
void WordListImport::showBookFailure(EditBook& book, const Book::Error& error)
{
    NoticeBox::show(book.takeNotices());
    QString message = QString::fromUtf8(error.message);
    if (!error.file.empty()) {
        message += QLatin1Char('\n') + FileReason::of(error.file, error.reason, true);
    }
    MessageBox::warning(m_parent, message);
}

// The line and the reason, and the file the system refused with its reason: the import file itself, or a
// picture or sound beside it.
void WordListImport::showFailure(const ImportFile::Error& error, const std::string& path)
{
    QString message = reasonOf(error);
    if (error.line != 0) {
        message = QStringLiteral("%1行目を取り込めません。問題は追加していません。\n%2").arg(error.line).arg(message);
    }
    if (!error.file.empty() || error.reason != 0) {
        message += QLatin1Char('\n') + FileReason::of(error.file.empty() ? path : error.file, error.reason);
    }
    MessageBox::warning(m_parent, message);
}

} // namespace sumire
