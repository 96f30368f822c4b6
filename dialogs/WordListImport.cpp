#include "dialogs/WordListImport.h"

#include "book/EditBook.h"
#include "book/QuestionAppender.h"
#include "content/ContentFile.h"
#include "dialogs/BookSelectDialog.h"
#include "import/ExportFile.h"
#include "import/LineBreaks.h"
#include "import/TextDecoder.h"
#include "import/WordList.h"
#include "platform/posix/SystemReason.h"
#include "platform/qt/FileDialog.h"
#include "platform/qt/MessageBox.h"
#include "storage/FileReader.h"

#include <QFile>
#include <QProgressDialog>

#include <memory>

namespace sumire {

namespace {

const QString kFilter =
    QStringLiteral("単語リスト・書き出したファイル(*.TXT;*.TSV;*.CSV)|*.TXT;*.TSV;*.CSV|全てのファイル(*.*)|*.*||");

QString lineFault(std::size_t line, const char* message)
{
    return QStringLiteral("%1行目を取り込めません。問題は追加していません。\n%2")
        .arg(static_cast<qulonglong>(line))
        .arg(QString::fromUtf8(message));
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
    std::vector<ImportedQuestion> entries;
    try {
        const std::string path = QFile::encodeName(file).toStdString();
        FileReader reader;
        reader.Open(path);
        if (reader.GetLength() > kMaxFileBytes) {
            MessageBox::warning(m_parent, QStringLiteral("ファイルが大きすぎるため取り込めません。"));
            return;
        }
        entries = parse(reader, path);
    } catch (const ExportFile::Error& error) {
        QString message = lineFault(error.line, error.message);
        if (error.code == ExportFile::SideFileUnreadable) {
            message += QStringLiteral("\n%1 (%2)").arg(QString::fromStdString(error.file),
                                                      QString::fromStdString(SystemReason::of(error.systemError)));
        }
        MessageBox::warning(m_parent, message);
        return;
    } catch (const TextDecoder::Error& error) {
        QString message = lineFault(error.line, error.message);
        if (!error.character.empty()) {
            message += QStringLiteral("「%1」").arg(QString::fromStdString(error.character));
        }
        MessageBox::warning(m_parent, message);
        return;
    } catch (const WordList::Error& error) {
        MessageBox::warning(m_parent, lineFault(error.line, error.message));
        return;
    } catch (const Error& error) {
        MessageBox::warning(m_parent, QString::fromUtf8(error.message));
        return;
    }
    if (entries.empty()) {
        MessageBox::warning(m_parent, QStringLiteral("取り込む問題がありません。"));
        return;
    }
    if (addAll(selection.chosenPath(), entries)) {
        MessageBox::information(m_parent, QStringLiteral("%1問の問題を追加しました。").arg(entries.size()));
    }
}

std::vector<ImportedQuestion> WordListImport::parse(FileReader& reader, const std::string& path)
{
    const std::uint32_t length = reader.GetLength();
    std::string bytes(length, '\0');
    if (reader.Read(bytes.data(), length) != length) {
        throw DataStream::Error(DataStream::ReadFailed);
    }
    const std::string text = TextDecoder::decode(bytes).cp932;
    if (ExportFile::recognizes(text)) {
        return ExportFile::parse(LineBreaks::toCrLf(text), path);
    }
    std::vector<ImportedQuestion> questions;
    for (const WordList::Entry& entry : WordList::parse(text)) {
        ImportedQuestion question;
        question.question.text = entry.question;
        question.answer.text = entry.answer;
        question.line = entry.line;
        questions.push_back(std::move(question));
    }
    return questions;
}

// The whole list goes in as one edit: a faulty line, a cancel, a failure or a stop takes back every
// question of it.
bool WordListImport::addAll(const std::string& bookPath, const std::vector<ImportedQuestion>& entries)
{
    EditBook book;
    std::size_t done = 0;
    try {
        book.open(bookPath);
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
        QString message = QString::fromUtf8(error.message);
        if (done < entries.size() && book.isOpen()) {
            message = lineFault(entries[done].line, error.message);
        }
        MessageBox::warning(m_parent, message);
        return false;
    }
}

} // namespace sumire
