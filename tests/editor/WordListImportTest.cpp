// Word lists brought into a book from the main window's 編集 menu: a cp932 list, a list with faulty rows, a
// tab-separated list with a lone quote, and the program's own export file with its side pictures.
#include "EditorFixture.h"

#include "app/MainFrame.h"
#include "book/TextExport.h"
#include "content/Cp932.h"
#include "platform/qt/FileDialog.h"
#include "platform/qt/MessageBox.h"
#include "support/Contents.h"
#include "windowsupport/Controls.h"

#include <QAction>
#include <QTest>
#include <QTreeWidget>

namespace sumire::test {
namespace {

class WordListImportTest : public EditorFixture {
protected:
    // Runs the menu command with `book` chosen in the book selection and `list` in the file dialog.
    void import(const QString& book, const std::string& list)
    {
        MainFrame frame(settings, data, QString::fromStdString(dir.path()), QStringLiteral("sumire"));
        // The quiz's own book selection at start is answered first, by cancelling it.
        onNextModal([](QWidget* selection) { click(control(selection, 2)); });
        QTest::qWait(0);
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; }));
        MessageBox::clearHistory();
        onNextModal([book](QWidget* selection) {
            auto* tree = control<QTreeWidget>(selection, 1000);
            tree->setCurrentItem(tree->findItems(book, Qt::MatchExactly).constFirst());
            click(control(selection, 1));
        });
        FileDialog::setNextFileName(QString::fromStdString(list));
        frame.findChild<QAction*>(QString::number(MainFrame::ImportWordList))->trigger();
        EXPECT_EQ(FileDialog::lastTitle(), QStringLiteral("単語リストの取り込み"));
    }
};

TEST_F(WordListImportTest, ACp932ListIsAddedAfterTheQuestionsThereAre)
{
    const std::string book = makeBook("本", 1);
    const std::string list = dir.file("list.txt");
    writeFile(list, Cp932::fromUtf8("りんご\tapple\r\n\r\nみかん\torange\r\n"));
    import(QStringLiteral("本"), list);
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("2問の問題を追加しました。")});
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
    EXPECT_EQ(shown.text, QStringLiteral("取り込めない行が 32 行あります。問題は追加していません。"));
    EXPECT_EQ(shown.icon, QMessageBox::Warning);
    const QStringList lines = shown.details.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 21);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("2行目: 3列目以降に文字があります。"))) << lines[0].toStdString();
    EXPECT_EQ(lines[1], QStringLiteral("3行目: 「𠮷」(U+20BB7) は問題集の文字コード (cp932) で表せない文字です。"));
    EXPECT_TRUE(lines[19].startsWith(QStringLiteral("21行目: 区切りがありません。"))) << lines[19].toStdString();
    EXPECT_EQ(lines[20], QStringLiteral("ほか 12 行"));
    EXPECT_EQ(readFile(book), before);
}

TEST_F(WordListImportTest, ALoneQuoteInATabSeparatedListIsTextAndItsLineIsTold)
{
    const std::string book = makeBook("本", 1);
    const std::string list = dir.file("list.tsv");
    writeFile(list, std::string("marks\tquote\n\"\tdouble quote\n"));
    import(QStringLiteral("本"), list);
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("2問の問題を追加しました。\n2 行目: \" で始まる値に閉じる \" が"
                                                       "ないため、\" を文字として読みました。")});
    EXPECT_STREQ(readQuestion(book, 2).questionSide.text->text(), "\"");
}

TEST_F(WordListImportTest, AnExportFileBringsItsPicturesAndUrlsAlong)
{
    const std::string source = makeBook("元", 0);
    {
        EditBook book;
        book.open(source);
        Question question;
        question.questionSide.text = makeText(Cp932::fromUtf8("りんご"));
        question.questionSide.image = makeImage(40, 30);
        question.answerSide.text = makeText("apple");
        question.answerSide.supple = makeSupple("https://example.com/apple");
        book.add(question);
        const std::int32_t first = 0;
        TextExport exporter(book, MessagePresenter::current());
        ASSERT_TRUE(exporter.run(dir.file("REVIEW.TXT"), std::span(&first, 1)));
        book.close();
    }
    const std::string book = makeBook("本", 1);
    import(QStringLiteral("本"), dir.file("REVIEW.TXT"));
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("1問の問題を追加しました。")});
    const Question added = readQuestion(book, 1);
    EXPECT_STREQ(added.questionSide.text->text(), Cp932::fromUtf8("りんご").c_str());
    ASSERT_TRUE(added.questionSide.image && added.questionSide.image->hasImage());
    EXPECT_EQ(added.questionSide.image->width(), 40);
    ASSERT_TRUE(added.answerSide.supple);
    EXPECT_EQ(added.answerSide.supple->url(), "https://example.com/apple");
}

} // namespace
} // namespace sumire::test
