// An Anki deck brought in from the main window's 編集 → 単語リストの取り込み: the group is chosen in the book
// selection, the progress dialog shows, and its cancel leaves no book.
#include "EditorFixture.h"
#include "dialogs/BookSelectDialog.h"

#include "app/MainFrame.h"
#include "platform/qt/FileDialog.h"
#include "platform/qt/MessageBox.h"
#include "support/AnkiDeck.h"
#include "windowsupport/Controls.h"

#include <QAction>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <filesystem>

namespace sumire::test {
namespace {

class AnkiDeckImportTest : public EditorFixture {
protected:
    // A deck of `notes` basic notes in the deck 単語::基本.
    std::string writeDeck(int notes) const
    {
        AnkiDeck deck(AnkiDeck::Layout::Latest);
        const auto basic = deck.addNoteType("Basic", false, {"Front", "Back"}, {{"{{Front}}", "{{Back}}"}});
        const auto words = deck.addDeck({"単語", "基本"});
        for (int i = 0; i < notes; ++i) {
            deck.addNote(basic, words, {"語 " + std::to_string(i), "word"});
        }
        const std::string path = dir.file("deck.apkg");
        deck.write(path);
        return path;
    }

    // Runs the menu command, after the quiz's own book selection at start (which needs a book with questions),
    // with the deck chosen in the file dialog and the group `group` (or nothing) in the book selection;
    // `whileImporting` acts on the progress dialog once it shows.
    void importDeck(const std::string& deck, const QString& group, std::function<void(QProgressDialog*)> whileImporting)
    {
        MainFrame frame(settings, data, QString::fromStdString(dir.path()), QStringLiteral("sumire"));
        onNextModal([](QWidget* selection) { click(control(selection, BookSelectDialog::CancelId)); });
        QTest::qWait(0);
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; }));
        MessageBox::clearHistory();
        onNextModal([this, group, whileImporting](QWidget* selection) {
            EXPECT_EQ(selection->windowTitle(), QStringLiteral("取り込み先のグループ選択"));
            auto* tree = control<QTreeWidget>(selection, BookSelectDialog::TreeId);
            if (!group.isEmpty()) {
                tree->setCurrentItem(tree->findItems(group, Qt::MatchExactly | Qt::MatchRecursive).constFirst());
            }
            click(control(selection, BookSelectDialog::OkId));
            onNextModal([whileImporting](QWidget* modal) {
                auto* progress = qobject_cast<QProgressDialog*>(modal);
                ASSERT_NE(progress, nullptr);
                whileImporting(progress);
            });
        });
        FileDialog::setNextFileName(QString::fromStdString(deck));
        frame.action(MainFrame::ImportWordList)->trigger();
    }
};

TEST_F(AnkiDeckImportTest, ADeckBecomesBooksInTheChosenGroupUnderProgress)
{
    makeBook("既存", 1);
    std::filesystem::create_directories(data + "語学");
    const std::string deck = writeDeck(300);
    int shownAt = -1;
    importDeck(deck, QStringLiteral("語学"), [&shownAt](QProgressDialog* progress) {
        shownAt = progress->value();
        EXPECT_EQ(progress->labelText(), QStringLiteral("Anki のデッキを取り込んでいます。"));
    });
    EXPECT_GE(shownAt, 0);
    ASSERT_EQ(MessageBox::history().size(), 1u);
    EXPECT_EQ(MessageBox::history()[0].text,
              QStringLiteral("問題集を 1 冊作りました。\nDATA/語学/単語/基本.IDX: 300 問"));
    EXPECT_EQ(readIndex(data + "語学/単語/基本.IDX").size(), 300u);
    EXPECT_EQ(readQuestion(data + "語学/単語/基本.IDX", 299).answerSide.text->text(), std::string("word"));
} // namespace

TEST_F(AnkiDeckImportTest, CancelLeavesNoBookHalfMade)
{
    makeBook("既存", 1);
    const std::string deck = writeDeck(3000);
    bool cancelled = false;
    importDeck(deck, QString(), [&cancelled](QProgressDialog* progress) {
        auto* cancel = progress->findChild<QPushButton*>();
        ASSERT_NE(cancel, nullptr);
        click(cancel);
        cancelled = true;
    });
    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(MessageBox::history().empty());
    EXPECT_EQ(filesIn(data), (std::vector<std::string>{"既存.ETC", "既存.FIG", "既存.IDX", "既存.Q_A", "既存.SND"}));
} // namespace sumire::test

} // namespace
} // namespace sumire::test
