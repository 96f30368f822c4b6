// Word lists brought into a book from the main window's 編集 menu: a cp932 list, a list with faulty rows, a
// tab-separated list with a lone quote, the separator a file's extension names, a list that reads in two encodings, a
// file that cannot be read, and the program's own export file with its side pictures.
#include "EditorFixture.h"
#include "dialogs/BookSelectDialog.h"
#include "dialogs/EncodingDialog.h"

#include "app/MainFrame.h"
#include "book/TextExport.h"
#include "content/Cp932.h"
#include "import/ImportFile.h"
#include "platform/qt/FileDialog.h"
#include "platform/qt/MessageBox.h"
#include "support/BrokenImport.h"
#include "support/Contents.h"
#include "windowsupport/Controls.h"

#include <QAction>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

namespace sumire::test {
namespace {

class WordListImportTest : public EditorFixture {
protected:
    // Runs the menu command with `book` chosen in the book selection and `list` in the file dialog; `answer`
    // answers the first question it asks, and `then` is given the dialog that follows the book selection.
    void import(const QString& book, const std::string& list, MessageBox::Button answer = QMessageBox::NoButton,
                std::function<void(QWidget*)> then = {})
    {
        MainFrame frame(settings, data, QString::fromStdString(dir.path()), QStringLiteral("sumire"));
        // The quiz's own book selection at start is answered first, by cancelling it.
        onNextModal([](QWidget* selection) { click(control(selection, BookSelectDialog::CancelId)); });
        QTest::qWait(0);
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; }));
        MessageBox::clearHistory();
        if (answer != QMessageBox::NoButton) {
            MessageBox::setNextAnswer(answer);
        }
        onNextModal([book, then](QWidget* selection) {
            auto* tree = control<QTreeWidget>(selection, BookSelectDialog::TreeId);
            tree->setCurrentItem(tree->findItems(book, Qt::MatchExactly).constFirst());
            click(control(selection, BookSelectDialog::OkId));
            if (then) {
                onNextModal(then);
            }
        });
        FileDialog::setNextFileName(QString::fromStdString(list));
        frame.action(MainFrame::ImportWordList)->trigger();
        EXPECT_EQ(FileDialog::lastTitle(), QStringLiteral("単語リストの取り込み"));
    }
};

TEST_F(WordListImportTest, ACp932ListIsAddedAfterTheQuestionsThereAre)
{
    const std::string book = makeBook("本", 1);
    const std::string list = dir.file("list.txt");
    writeFile(list, Cp932::fromUtf8("りんご\tapple\r\n\r\nみかん\torange\r\n"));
    import(QStringLiteral("本"), list);
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("問題集「本」に 2 問を追加しました。")});
    ASSERT_EQ(readIndex(book).size(), 3u);
    const Question added = readQuestion(book, 2);
    EXPECT_STREQ(added.questionSide.text->text(), Cp932::fromUtf8("みかん").c_str());
    EXPECT_STREQ(added.answerSide.text->text(), "orange");
}

TEST_F(WordListImportTest, EveryRowThatCannotBeImportedIsNamedAndNothingIsAdded)
{
    const std::string book = makeBook("本", 1);
    const Bytes before = readFile(book);
    const std::string list = dir.file("list.csv");
    std::string rows = "question,answer\r\none,two,three\r\n𠮷,x\r\n";
    for (int i = 0; i < 30; ++i) {
        rows += "no separator\r\n";
    }
    writeFile(list, rows);
    import(QStringLiteral("本"), list);
    ASSERT_EQ(MessageBox::history().size(), 1u);
    const MessageBox::Shown& shown = MessageBox::history()[0];
    EXPECT_EQ(shown.text, QString::fromStdString(list) +
                              QStringLiteral("\n取り込めない行があるため、何も取り込んでいません (32 行)。"));
    EXPECT_EQ(shown.icon, QMessageBox::Warning);
    const QStringList lines = shown.details.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 21);
    const auto reason = [](WordList::Code code) { return QString::fromUtf8(WordList::Error(code).message); };
    EXPECT_EQ(lines[0], QStringLiteral("2行目: ") + reason(WordList::ExtraColumn));
    EXPECT_EQ(lines[1], QStringLiteral("3行目: 「𠮷」(U+20BB7) は") + reason(WordList::Unencodable));
    EXPECT_EQ(lines[19], QStringLiteral("21行目: ") + reason(WordList::NoSeparator));
    EXPECT_EQ(lines[20], QStringLiteral("ほか 12 行"));
    EXPECT_EQ(readFile(book), before);
}

TEST_F(WordListImportTest, ALoneQuoteInATabSeparatedListIsTextAndItsLineIsTold)
{
    const std::string book = makeBook("本", 1);
    const std::string list = dir.file("list.tsv");
    writeFile(list, std::string("marks\tquote\n\"\tdouble quote\n"));
    import(QStringLiteral("本"), list);
    EXPECT_EQ(shownTexts(),
              QStringList{QStringLiteral("問題集「本」に 2 問を追加しました。\n2 行目: \" で始まる値に閉じる \" が"
                                         "ないため、\" を文字として読みました。")});
    EXPECT_STREQ(readQuestion(book, 2).questionSide.text->text(), "\"");
}

// A tab inside a cell of a ".csv" is text, as in the tool.
TEST_F(WordListImportTest, ACsvFilesTabsAreText)
{
    const std::string book = makeBook("本", 1);
    const std::string list = dir.file("list.CSV");
    writeFile(list, std::string("a\tb,c\n"));
    import(QStringLiteral("本"), list);
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("問題集「本」に 1 問を追加しました。")});
    const Question added = readQuestion(book, 1);
    EXPECT_STREQ(added.questionSide.text->text(), "a\tb");
    EXPECT_STREQ(added.answerSide.text->text(), "c");
}

// A list that reads as cp932 and as EUC-JP is asked about, each reading's first lines side by side and the likely
// one chosen; a cancel adds nothing, OK reads the file in the encoding chosen.
TEST_F(WordListImportTest, AListThatReadsInTwoEncodingsIsAskedAbout)
{
    const std::string book = makeBook("本", 1);
    const std::string list = dir.file("old.txt");
    // "りんご<TAB>りんごの実" in EUC-JP, which is half-width katakana in cp932.
    writeFile(list, std::string("\xA4\xEA\xA4\xF3\xA4\xB4\t\xA4\xEA\xA4\xF3\xA4\xB4\xA4\xCE\xBC\xC2\n"));
    for (const int button : {EncodingDialog::CancelId, EncodingDialog::OkId}) {
        QString shownTitle;
        QString eucJpLines;
        QString cp932Lines;
        bool eucJpChosen = false;
        import(QStringLiteral("本"), list, QMessageBox::NoButton, [&](QWidget* dialog) {
            shownTitle = dialog->windowTitle();
        eucJpChosen = control<QRadioButton>(dialog, EncodingDialog::EucJpId)->isChecked();
        eucJpLines =
            control<QPlainTextEdit>(dialog, EncodingDialog::EucJpId + EncodingDialog::PreviewOffset)->toPlainText();
        cp932Lines =
            control<QPlainTextEdit>(dialog, EncodingDialog::Cp932Id + EncodingDialog::PreviewOffset)->toPlainText();
        click(control(dialog, button));
    });
    EXPECT_EQ(shownTitle, QStringLiteral("文字コードの選択"));
    EXPECT_TRUE(eucJpChosen);
    EXPECT_EQ(eucJpLines, QStringLiteral("りんご\tりんごの実\n"));
    EXPECT_NE(cp932Lines, eucJpLines);
}
EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("問題集「本」に 1 問を追加しました。")});
ASSERT_EQ(readIndex(book).size(), 2u);
EXPECT_EQ(Cp932::toUtf8(readQuestion(book, 1).answerSide.text->text()), "りんごの実");
} // namespace

TEST_F(WordListImportTest, AFileThatCannotBeReadIsNamedWithTheReason)
{
    makeBook("本", 1);
    const std::string list = dir.file("gone.txt");
    import(QStringLiteral("本"), list);
    EXPECT_EQ(shownTexts(), QStringList{QString::fromStdString(list) +
                                        QStringLiteral("\nファイルを読み込めません (ファイルがありません)。")});
}

// The window tells a failed import at its line in the sentence the tool tells (ImportTest).
TEST_F(WordListImportTest, AFailedImportIsToldInTheToolsSentence)
{
    const std::string book = makeBook("本", 1);
    const BrokenImport broken = BrokenImport::write(dir.path());
    import(QStringLiteral("本"), broken.path);
    EXPECT_EQ(shownTexts(),
              QStringList{QString::fromStdString(broken.path) +
                          QStringLiteral("\n%1行目を取り込めません。問題は追加していません。\n").arg(broken.line) +
                          QString::fromStdString(broken.sentence)});
    EXPECT_EQ(readIndex(book).size(), 1u);
}

// The book's own message says only that its index was not found: the window names the file and why.
TEST_F(WordListImportTest, ABookInUseIsNamedWithTheReason)
{
    const std::string book = makeBook("本", 1);
    const std::string list = dir.file("list.csv");
    writeFile(list, std::string("a,b\n"));
    EditBook holder{NoticeSink::unheard()};
    holder.open(book);
    import(QStringLiteral("本"), list);
    EXPECT_EQ(shownTexts(), QStringList{QString::fromStdString("問題情報ファイルが見つかりません (" + book +
                                                               ": 他のプログラムが使用中です)。")});
    EXPECT_EQ(holder.count(), 1);
}

TEST_F(WordListImportTest, AnExportFileBringsItsPicturesAndUrlsAlong)
{
    const std::string source = makeBook("元", 0);
    {
        EditBook book{NoticeSink::unheard()};
        book.open(source);
        Question question;
        question.questionSide.text = makeText(Cp932::fromUtf8("りんご"));
        question.questionSide.image = makeImage(40, 30);
        question.answerSide.text = makeText("apple");
        question.answerSide.supple = makeSupple("https://example.com/apple");
        book.add(question);
        const std::int32_t first = 0;
        TextExport exporter(book, NoticeSink::unheard());
        ASSERT_TRUE(exporter.run(dir.file("REVIEW.TXT"), std::span(&first, 1)));
        book.close();
    }
    const std::string book = makeBook("本", 1);
    import(QStringLiteral("本"), dir.file("REVIEW.TXT"));
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("問題集「本」に 1 問を追加しました。")});
    const Question added = readQuestion(book, 1);
    EXPECT_STREQ(added.questionSide.text->text(), Cp932::fromUtf8("りんご").c_str());
    ASSERT_TRUE(added.questionSide.image && added.questionSide.image->hasImage());
    EXPECT_EQ(added.questionSide.image->width(), 40);
    ASSERT_TRUE(added.answerSide.supple);
    EXPECT_EQ(added.answerSide.supple->url(), "https://example.com/apple");
}

} // namespace sumire::test
} // namespace sumire::test
