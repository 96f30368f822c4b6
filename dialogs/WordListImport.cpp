#include "dialogs/WordListImport.h"

#include "book/EditBook.h"
#include "dialogs/BookSelectDialog.h"
#include "import/TextDecoder.h"
#include "platform/qt/FileDialog.h"
#include "platform/qt/MessageBox.h"
#include "storage/FileReader.h"

#include <QFile>
#include <QProgressDialog>

#include <memory>

namespace sumire {

namespace {

const QString kFilter = QStringLiteral("単語リスト(*.TXT;*.TSV;*.CSV)|*.TXT;*.TSV;*.CSV|全てのファイル(*.*)|*.*||");

QString lineFault(std::size_t line, const char* message)
{
    return QStringLiteral("%1行目を取り込めません。問題は追加していません。\n%2")
        .arg(static_cast<qulonglong>(line))
        .arg(QString::fromUtf8(message));
}

std::unique_ptr<Text> textOf(const std::string& cp932)
{
    if (cp932.empty()) {
        return nullptr;
    }
    auto text = std::make_unique<Text>();
    text->Set(cp932.c_str());
    return text;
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
    std::vector<WordList::Entry> entries;
    try {
        FileReader reader;
        reader.Open(QFile::encodeName(file).toStdString());
        if (reader.GetLength() > kMaxFileBytes) {
            MessageBox::warning(m_parent, QStringLiteral("ファイルが大きすぎるため取り込めません。"));
            return;
        }
        entries = parse(reader);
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

std::vector<WordList::Entry> WordListImport::parse(FileReader& reader)
{
    const std::uint32_t length = reader.GetLength();
    std::string bytes(length, '\0');
    if (reader.Read(bytes.data(), length) != length) {
        throw DataStream::Error(DataStream::ReadFailed);
    }
    return WordList::parse(TextDecoder::decode(bytes).cp932);
}

bool WordListImport::addAll(const std::string& bookPath, const std::vector<WordList::Entry>& entries)
{
    EditBook book;
    std::int32_t before = 0;
    std::size_t done = 0;
    try {
        book.open(bookPath);
        before = book.count();
        QProgressDialog progress(QStringLiteral("単語リストを取り込んでいます。"), QStringLiteral("キャンセル"), 0,
                                 static_cast<int>(entries.size()), m_parent);
        progress.setWindowTitle(MessageBox::caption());
        progress.setWindowModality(Qt::WindowModal);
        progress.setMinimumDuration(500);
        for (const WordList::Entry& entry : entries) {
            Question question;
            question.questionSide.text = textOf(entry.question);
            question.answerSide.text = textOf(entry.answer);
            book.add(question);
            progress.setValue(static_cast<int>(++done));
            if (progress.wasCanceled()) {
                book.removeFrom(before);
                return false;
            }
        }
        return true;
    } catch (const Error& error) {
        QString message = QString::fromUtf8(error.message);
        if (done < entries.size() && book.isOpen()) {
            message = lineFault(entries[done].line, error.message);
            try {
                book.removeFrom(before);
            } catch (const Error&) {
                message += QStringLiteral("\n追加した問題を取り消せませんでした。");
            }
        }
        MessageBox::warning(m_parent, message);
        return false;
    }
}

} // namespace sumire
