// A book written out as an Anki deck from the main window's ファイル menu.
#include "EditorFixture.h"

#include "app/MainFrame.h"
#include "book/CompanionPaths.h"
#include "dialogs/BookSelectDialog.h"
#include "platform/qt/FileDialog.h"
#include "platform/qt/MessageBox.h"
#include "windowsupport/Controls.h"

#include <QAction>
#include <QProgressDialog>
#include <QTest>
#include <QTreeWidget>

namespace sumire::test {
namespace {

// The editor that the base can open stays unused here: these tests go through the main window
// alone and take only the directory, the settings and the message history from the fixture.
class DeckExportTest : public EditorFixture {
protected:
    // Runs the menu command with `book` chosen in the book selection and `deck` in the file dialog.
    void exportDeck(const QString& book, const std::string& deck)
    {
        MainFrame frame(settings, data, QString::fromStdString(dir.path()), QStringLiteral("sumire"));
        // The main window opens a book selection of its own at start when a book has questions, as
        // in each test here. It is cancelled and waited out first, so that the handler queued
        // below meets the export's selection and not this one.
        onNextModal([](QWidget* selection) { click(control(selection, BookSelectDialog::CancelId)); });
        QTest::qWait(0);
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; }));
        // Whatever the start showed is dropped, so a test can compare the whole history with what
        // the export alone said.
        MessageBox::clearHistory();
        // Queued before the trigger, because the selection is modal and has to be answered while
        // the command is still running. The search is not recursive, so `book` must be at the top
        // level of the tree; constFirst() needs at least one match.
        onNextModal([book](QWidget* selection) {
            auto* tree = control<QTreeWidget>(selection, BookSelectDialog::TreeId);
            tree->setCurrentItem(tree->findItems(book, Qt::MatchExactly).constFirst());
            click(control(selection, BookSelectDialog::OkId));
        });
        FileDialog::setNextFileName(QString::fromStdString(deck));
        frame.action(MainFrame::ExportDeck)->trigger();
        EXPECT_EQ(FileDialog::lastTitle(), QStringLiteral("Anki 形式で書き出し"));
        EXPECT_EQ(FileDialog::lastSuggestedName(), book + QStringLiteral(".apkg"))
            << "the deck is offered the book's name";
    }
};

TEST_F(DeckExportTest, TheChosenBookIsWrittenAndTheOutcomeTold)
{
    makeBook("本", 3);
    const std::string deck = dir.file("本.apkg");
    exportDeck(QStringLiteral("本"), deck);
    EXPECT_EQ(shownTexts(),
              QStringList{QString::fromStdString(deck) +
                          QStringLiteral(": 3 問 (カード 3 枚、画像 0、音声 0、記録 0 件) を書き出しました。")});
    EXPECT_TRUE(fileExists(deck));
}

// What the book tells as it opens comes in a box of its own before the outcome, not after the export nor never.
TEST_F(DeckExportTest, AJournalKeptAsideIsNamedBeforeTheOutcome)
{
    // The journal's path follows from the index path that makeBook returns. 200 bytes of 'x' are
    // no readable journal, while the book's own files stay intact, so its 1 question is still
    // exported after the notice.
    const std::string journal = journalPath(makeBook("本", 1));
    writeFile(journal, std::string(200, 'x'));
    const std::string deck = dir.file("本.apkg");
    exportDeck(QStringLiteral("本"), deck);
    EXPECT_EQ(shownTexts(),
              (QStringList{QString::fromStdString("途中で止まった編集の記録 " + journal +
                                                  " が壊れているため、問題集に当てずに " + journal +
                                                  ".kept として残しました。"),
                           QString::fromStdString(deck) +
                               QStringLiteral(": 1 問 (カード 1 枚、画像 0、音声 0、記録 0 件) を書き出しました。")}));
    EXPECT_TRUE(fileExists(deck));
}

TEST_F(DeckExportTest, AFolderThatIsNotThereIsNamedAndNothingIsWritten)
{
    makeBook("本", 1);
    // Nothing creates the folder "none" in the test's directory. The single entry in the history
    // shows that no outcome follows the warning, and only the start of its text is compared, up to
    // the folder's path.
    exportDeck(QStringLiteral("本"), dir.file("none/本.apkg"));
    ASSERT_EQ(MessageBox::history().size(), 1u);
    EXPECT_EQ(MessageBox::history()[0].icon, QMessageBox::Warning);
    EXPECT_TRUE(MessageBox::history()[0].text.startsWith(QStringLiteral("出力先のフォルダがありません (") +
                                                         QString::fromStdString(dir.file("none"))));
}

} // namespace
} // namespace sumire::test
