#include "dialogs/WordListImport.h"

#include "book/EditBook.h"
#include "book/QuestionAppender.h"
#include "content/ContentFile.h"
#include "dialogs/BookSelectDialog.h"
#include "import/ExportFile.h"
#include "import/TextDecoder.h"
#include "platform/posix/SystemReason.h"
#include "platform/qt/FileDialog.h"
#include "platform/qt/MessageBox.h"
#include "storage/FileReader.h"

#include <QFile>
#include <QProgressDialog>

#include <algorithm>
#include <memory>

namespace sumire {

namespace {

const QString kFilter =
    QStringLiteral("単語リスト・書き出したファイル(*.TXT;*.TSV;*.CSV)|*.TXT;*.TSV;*.CSV|全てのファイル(*.*)|*.*||");

QString lineFault(std::size_t line, const QString& reason)
{
    return QStringLiteral("%1行目を取り込めません。問題は追加していません。\n%2").arg(line).arg(reason);
}

// The reason a line cannot be imported, the character named when one cannot be stored.
template <typename Fault> QString reasonOf(const Fault& fault)
{
    if (fault.character.empty()) {
        return QString::fromUtf8(fault.message);
    }
    return QStringLiteral("「%1」(U+%2) は%3")
        .arg(QString::fromStdString(fault.character),
             QString::number(static_cast<uint>(fault.codePoint), 16).toUpper().rightJustified(4, QLatin1Char('0')),
             QString::fromUtf8(fault.message));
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

void fill(QuestionSide& side, const ImportedSide& imported)
{
    if (!imported.text.empty()) {
        side.text = std::make_unique<Text>();
        side.text->Set(imported.text.c_str());
    }
    if (!imported.url.empty()) {
        side.supple = std::make_unique<Supple>();
        side.supple->Set(imported.url.c_str());
    }
    if (!imported.imagePath.empty()) {
        side.image = ContentFile::image(imported.imagePath);
    }
    if (!imported.soundPath.empty()) {
        side.sound = ContentFile::sound(imported.soundPath);
    }
}

} // namespace

WordListImport::WordListImport(std::string dataDirectory, QWidget* parent)
    : m_dataDirectory(std::move(dataDirectory)), m_parent(parent)
{
}

void WordListImport::run()
{
    BookSelectDialog selection(m_dataDirectory, m_parent);
    selection.setCheckQuestions(false);
    if (selection.exec() != QDialog::Accepted) {
        return;
    }
    const QString file = FileDialog::openFile(m_parent, QStringLiteral("単語リストの取り込み"), kFilter);
    if (file.isEmpty()) {
        return;
    }
    // The book is held from here on, so that the rows it can still take are known while the file is read.
    EditBook book;
    try {
        book.open(selection.chosenPath());
    } catch (const Error& error) {
        MessageBox::warning(m_parent, QString::fromUtf8(error.message));
        return;
    }
    const std::optional<ImportFile::Result> result =
        read(QFile::encodeName(file).toStdString(), static_cast<std::size_t>(EditBook::kMaxQuestions - book.count()));
    if (!result || refuseRows(*result)) {
        return;
    }
    if (result->questions.empty()) {
        MessageBox::warning(m_parent, QStringLiteral("取り込む問題がありません。"));
        return;
    }
    if (addAll(book, result->questions)) {
        QString message = QStringLiteral("%1問の問題を追加しました。").arg(result->questions.size());
        if (!result->literalQuotes.empty()) {
            message += QStringLiteral("\n%1: \" で始まる値に閉じる \" がないため、\" を文字として読みました。")
                           .arg(linesOf(result->literalQuotes));
        }
        MessageBox::information(m_parent, message);
    }
}

std::optional<ImportFile::Result> WordListImport::read(const std::string& path, std::size_t capacity)
{
    try {
        FileReader reader;
        reader.Open(path);
        if (reader.GetLength() > kMaxFileBytes) {
            MessageBox::warning(m_parent, QStringLiteral("ファイルが大きすぎるため取り込めません。"));
            return std::nullopt;
        }
        ImportFile::Result result = ImportFile::read(
            [&reader](char* buffer, std::size_t size) {
                return reader.Read(buffer, static_cast<std::uint32_t>(std::min<std::size_t>(size, UINT32_MAX)));
            },
            path, TextDecoder::Encoding::Detect, capacity, [&reader] { reader.Seek(0); });
        if (result.overCapacity) {
            MessageBox::warning(m_parent, QString::fromUtf8(Book::Error(Book::BookFull).message));
            return std::nullopt;
        }
        return result;
    } catch (const ExportFile::Error& error) {
        QString message = lineFault(error.line, QString::fromUtf8(error.message));
        if (error.code == ExportFile::SideFileUnreadable) {
            message += QStringLiteral("\n%1 (%2)").arg(QString::fromStdString(error.file),
                                                      QString::fromStdString(SystemReason::of(error.systemError)));
        }
        MessageBox::warning(m_parent, message);
    } catch (const TextDecoder::Error& error) {
        MessageBox::warning(m_parent, lineFault(error.line, reasonOf(error)));
    } catch (const Error& error) {
        MessageBox::warning(m_parent, QString::fromUtf8(error.message));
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
    MessageBox::warning(m_parent,
                        QStringLiteral("取り込めない行が %1 行あります。問題は追加していません。")
                            .arg(result.refused.count()),
                        rows.join(QLatin1Char('\n')));
    return true;
}

// The whole list goes in as one edit: a cancel, a failure or a stop takes back every question of it.
bool WordListImport::addAll(EditBook& book, const std::vector<ImportedQuestion>& entries)
{
    std::size_t done = 0;
    try {
        QuestionAppender appender(book);
        QProgressDialog progress(QStringLiteral("単語リストを取り込んでいます。"), QStringLiteral("キャンセル"), 0,
                                 static_cast<int>(entries.size()), m_parent);
        progress.setWindowTitle(MessageBox::caption());
        progress.setWindowModality(Qt::WindowModal);
        progress.setMinimumDuration(500);
        for (const ImportedQuestion& entry : entries) {
            Question question;
            fill(question.questionSide, entry.question);
            fill(question.answerSide, entry.answer);
            appender.add(question);
            progress.setValue(static_cast<int>(++done));
            if (progress.wasCanceled()) {
                return false;
            }
        }
        appender.commit();
        return true;
    } catch (const Error& error) {
        MessageBox::warning(m_parent, done < entries.size() ? lineFault(entries[done].line, QString::fromUtf8(error.message))
                                                            : QString::fromUtf8(error.message));
        return false;
    }
}

} // namespace sumire
