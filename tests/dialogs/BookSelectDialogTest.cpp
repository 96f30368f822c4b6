// The book selection driven as the user does: menu commands, clicks in the tree, names typed into the new entry
// and search dialogs; message boxes answered through the program's wrapper.
#include "dialogs/BookSelectDialog.h"
#include "dialogs/NewEntryDialog.h"
#include "dialogs/QtPrinting.h"
#include "dialogs/SearchDialog.h"
#include "learning/LearningRecord.h"
#include "library/Library.h"
#include "platform/qt/MessageBox.h"
#include "support/TempDir.h"
#include "windowsupport/Controls.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using namespace sumire;
using namespace sumire::test;
namespace fs = std::filesystem;

namespace {

constexpr int kTree = 1000;
constexpr int kOk = 1;
constexpr int kCreateBook = 40004;
constexpr int kCreateGroup = 40005;
constexpr int kDelete = 40006;
constexpr int kSearch = 40007;

class BookSelectDialogTest : public testing::Test {
protected:
    BookSelectDialogTest() : m_data(m_dir.path() + "/DATA/") { fs::create_directory(m_data); }

    void SetUp() override { MessageBox::clearHistory(); }

    // A book with questions has a non-empty index; a new book's index is empty.
    void book(const std::string& path, bool filled = true)
    {
        fs::create_directories(fs::path(m_data + path).parent_path());
        writeFile(m_data + path, filled ? std::string(40, '\0') : std::string());
    }
    void group(const std::string& path) { fs::create_directories(m_data + path); }

    // Runs the dialog modally with `steps` inside; cancels it afterwards unless the steps ended it.
    int run(BookSelectDialog& dialog, const std::function<void()>& steps)
    {
        onNextModal([&](QWidget*) {
            steps();
            if (dialog.isVisible()) {
                dialog.reject();
            }
        });
        return dialog.exec();
    }

    TempDir m_dir;
    std::string m_data;
};

QTreeWidget* treeOf(const QWidget* dialog)
{
    return control<QTreeWidget>(dialog, kTree);
}

QTreeWidgetItem* item(const QWidget* dialog, const QString& name)
{
    return treeOf(dialog)->findItems(name, Qt::MatchExactly | Qt::MatchRecursive).value(0);
}

QTreeWidgetItem* selected(const QWidget* dialog)
{
    return treeOf(dialog)->selectedItems().value(0);
}

void clickItem(const QWidget* dialog, QTreeWidgetItem* item)
{
    ASSERT_FALSE(treeOf(dialog)->visualItemRect(item).isEmpty()) << "not on screen: " << item->text(0).toStdString();
    QTreeWidget* tree = treeOf(dialog);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(item).center());
}

// A click on the tree's empty space below its items, which lets the selection go.
void clickEmpty(const QWidget* dialog)
{
    QWidget* viewport = treeOf(dialog)->viewport();
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(viewport->width() / 2, viewport->height() - 4));
}

// The texts of the whole tree in display order, each indented by its depth.
QStringList outline(const QWidget* dialog)
{
    QStringList lines;
    const std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* item, int depth) {
        lines << QString(depth, ' ') + item->text(0);
        for (int i = 0; i < item->childCount(); ++i) {
            walk(item->child(i), depth + 1);
        }
    };
    for (int i = 0; i < treeOf(dialog)->topLevelItemCount(); ++i) {
        walk(treeOf(dialog)->topLevelItem(i), 0);
    }
    return lines;
}

// Triggers a menu command that opens a modal dialog, and runs `steps` in that dialog.
void command(const QWidget* dialog, int id, const std::function<void(QDialog&)>& steps)
{
    onNextModal([&](QWidget* modal) {
        auto& opened = static_cast<QDialog&>(*modal);
        steps(opened);
        if (opened.isVisible()) {
            opened.reject();
        }
    });
    control<QAction>(dialog, id)->trigger();
}

const MessageBox::Shown& lastBox()
{
    return MessageBox::history().back();
}

} // namespace

TEST_F(BookSelectDialogTest, QuizRefusesWithoutShowingWhenNoBookHasQuestions)
{
    struct Case {
        const char* emptyBook;
        const char* message;
    };
    const Case cases[] = {
        {nullptr, "問題集がありません。\n先に問題を作成して下さい。"},
        {"G/new.idx", "問題集に問題が登録されていません。\n先に問題を作成して下さい。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        MessageBox::clearHistory();
        if (c.emptyBook != nullptr) {
            book(c.emptyBook, false);
        }
        LibraryListing listing{Library(m_data)};
        EXPECT_FALSE(BookSelectDialog::offersQuiz(listing, nullptr));
        ASSERT_EQ(MessageBox::history().size(), 1u);
        EXPECT_EQ(lastBox().text, QString::fromUtf8(c.message));
        EXPECT_EQ(lastBox().icon, QMessageBox::Warning);
        EXPECT_EQ(lastBox().caption, QStringLiteral("すみれ舎"));
    }
}

TEST_F(BookSelectDialogTest, TheEditorGetsAnEmptyLibraryAndCreatesItsFirstBookAtTheTop)
{
    BookSelectDialog dialog(m_data, nullptr);
    const int result = run(dialog, [&] {
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(treeOf(&dialog)->topLevelItemCount(), 0);
        command(&dialog, kCreateBook, [](QDialog& entry) {
            type(control(&entry, NewEntryDialog::NameId), QStringLiteral("最初"));
            click(control(&entry, NewEntryDialog::CreateId));
        });
        EXPECT_EQ(outline(&dialog), QStringList({"最初"}));
        // The new book is not selected: OK waits for the user's choice.
        EXPECT_EQ(selected(&dialog), nullptr);
        EXPECT_FALSE(control(&dialog, kOk)->isEnabled());
        clickItem(&dialog, item(&dialog, QStringLiteral("最初")));
        click(control(&dialog, kOk));
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(dialog.chosenPath(), m_data + "最初.IDX");
    EXPECT_EQ(fs::file_size(m_data + "最初.IDX"), 0u);
    EXPECT_TRUE(MessageBox::history().empty());
}

TEST_F(BookSelectDialogTest, PreselectedEmptyBookAmongFilledOnesIsShownSelectedInsideItsExpandedGroups)
{
    book("filled.idx");
    book("G/H/Empty.idx", false);
    book("G/other.IDX");
    MessageBox::clearHistory();
    LibraryListing listing{Library(m_data)};
    EXPECT_TRUE(BookSelectDialog::offersQuiz(listing, nullptr));
    BookSelectDialog dialog(m_data, nullptr);
    // Letter case of A-Z does not matter when the caller's path is matched.
    dialog.setPreselectPath(m_data + "g/h/EMPTY.IDX");
    const int result = run(dialog, [&] {
        ASSERT_NE(selected(&dialog), nullptr);
        EXPECT_EQ(selected(&dialog)->text(0), QStringLiteral("Empty"));
        EXPECT_TRUE(item(&dialog, QStringLiteral("G"))->isExpanded());
        EXPECT_TRUE(item(&dialog, QStringLiteral("H"))->isExpanded());
        ASSERT_TRUE(control(&dialog, kOk)->isEnabled());
        click(control(&dialog, kOk));
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(dialog.chosenPath(), m_data + "G/H/Empty.idx");
    EXPECT_EQ(dialog.chosenName(), "Empty");
    EXPECT_TRUE(MessageBox::history().empty());
}

TEST_F(BookSelectDialogTest, OkFollowsTheSelectionAndOneGroupIsOpenAtATime)
{
    book("G/inner.idx");
    book("H/deeper.idx");
    book("top.idx");
    BookSelectDialog dialog(m_data, nullptr);
    run(dialog, [&] {
        QAbstractButton* ok = control<QAbstractButton>(&dialog, kOk);
        EXPECT_FALSE(ok->isEnabled());
        // Only the group opened first, as the first item selected, has its books read.
        EXPECT_EQ(outline(&dialog), QStringList({"G", " inner", "H", "top"}));
        book("H/later.idx");

        clickItem(&dialog, item(&dialog, QStringLiteral("G")));
        EXPECT_FALSE(ok->isEnabled());
        EXPECT_TRUE(item(&dialog, QStringLiteral("G"))->isExpanded());
        clickItem(&dialog, item(&dialog, QStringLiteral("inner")));
        EXPECT_TRUE(ok->isEnabled());
        EXPECT_TRUE(item(&dialog, QStringLiteral("G"))->isExpanded());

        clickItem(&dialog, item(&dialog, QStringLiteral("H")));
        EXPECT_FALSE(ok->isEnabled());
        EXPECT_FALSE(item(&dialog, QStringLiteral("G"))->isExpanded());
        EXPECT_TRUE(item(&dialog, QStringLiteral("H"))->isExpanded());
        EXPECT_EQ(outline(&dialog), QStringList({"G", " inner", "H", " deeper", " later", "top"}));

        // Enter chooses as OK does, and like OK only a book.
        QTest::keyClick(treeOf(&dialog), Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible());
        clickItem(&dialog, item(&dialog, QStringLiteral("deeper")));
        QTest::keyClick(treeOf(&dialog), Qt::Key_Return);
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.chosenName(), "deeper");
}

namespace {

// The keyboard path from the dialog's first moment: every key goes to whatever has the focus.
void key(Qt::Key pressed)
{
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), pressed);
}

QString current(const QWidget* dialog)
{
    QTreeWidgetItem* item = treeOf(dialog)->currentItem();
    return item != nullptr ? item->text(0) : QString();
}

} // namespace

TEST_F(BookSelectDialogTest, TheKeyboardWalksTheTreeFromTheFirstMomentAndEnterChooses)
{
    book("G/a.idx");
    book("G/b.idx");
    book("H/c.idx");
    book("top.idx");
    BookSelectDialog dialog(m_data, nullptr);
    const int result = run(dialog, [&] {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        EXPECT_EQ(QApplication::focusWidget(), treeOf(&dialog));
        // The first item is selected, and open as a group is when selected.
        EXPECT_EQ(selected(&dialog), item(&dialog, QStringLiteral("G")));
        EXPECT_TRUE(item(&dialog, QStringLiteral("G"))->isExpanded());
        // Esc lets the selection go and keeps the dialog; the item stays current, its branch open.
        key(Qt::Key_Escape);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(selected(&dialog), nullptr);
        EXPECT_EQ(current(&dialog), QStringLiteral("G"));
        key(Qt::Key_Left); // closes the open group
        key(Qt::Key_Down);
        EXPECT_EQ(current(&dialog), QStringLiteral("H"));
        EXPECT_TRUE(item(&dialog, QStringLiteral("H"))->isExpanded());
        key(Qt::Key_Left); // closes the open group
        EXPECT_FALSE(item(&dialog, QStringLiteral("H"))->isExpanded());
        EXPECT_EQ(current(&dialog), QStringLiteral("H"));
        key(Qt::Key_Return); // opens it again and chooses nothing
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(item(&dialog, QStringLiteral("H"))->isExpanded());
        key(Qt::Key_Left);
        key(Qt::Key_Right); // opens it, then steps in
        EXPECT_TRUE(item(&dialog, QStringLiteral("H"))->isExpanded());
        key(Qt::Key_Right);
        EXPECT_EQ(current(&dialog), QStringLiteral("c"));
        EXPECT_TRUE(control(&dialog, kOk)->isEnabled());
        key(Qt::Key_Left); // from a book, out to its group
        EXPECT_EQ(current(&dialog), QStringLiteral("H"));
        key(Qt::Key_Up); // single-expand: G opens, H closes
        EXPECT_TRUE(item(&dialog, QStringLiteral("G"))->isExpanded());
        EXPECT_FALSE(item(&dialog, QStringLiteral("H"))->isExpanded());
        key(Qt::Key_Right);
        key(Qt::Key_Down);
        EXPECT_EQ(current(&dialog), QStringLiteral("b"));
        key(Qt::Key_Return);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(dialog.chosenPath(), m_data + "G/b.idx");

    // From a preselected book the first ↓ goes to the item after it.
    BookSelectDialog again(m_data, nullptr);
    again.setPreselectPath(m_data + "G/b.idx");
    run(again, [&] {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&again));
        EXPECT_EQ(QApplication::focusWidget(), treeOf(&again));
        EXPECT_EQ(current(&again), QStringLiteral("b"));
        key(Qt::Key_Down);
        EXPECT_EQ(current(&again), QStringLiteral("H"));
    });
}

// The item that stands current once Esc let the selection go is taken by the first key that cannot move on from
// it: Enter on a book chooses it, Enter on a group selects and opens it, ↓ in a library of one book selects it.
// A second Esc closes the dialog.
TEST_F(BookSelectDialogTest, TheFirstKeysTakeTheItemThatStandsCurrent)
{
    book("only.idx");
    BookSelectDialog single(m_data, nullptr);
    run(single, [&] {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&single));
        EXPECT_TRUE(control(&single, kOk)->isEnabled());
        key(Qt::Key_Escape);
        EXPECT_FALSE(control(&single, kOk)->isEnabled());
        key(Qt::Key_Down);
        EXPECT_EQ(selected(&single), item(&single, QStringLiteral("only")));
        EXPECT_TRUE(control(&single, kOk)->isEnabled());
    });

    BookSelectDialog closed(m_data, nullptr);
    EXPECT_EQ(run(closed,
                  [&] {
                      ASSERT_TRUE(QTest::qWaitForWindowActive(&closed));
                      key(Qt::Key_Escape);
                      EXPECT_TRUE(closed.isVisible());
                      key(Qt::Key_Escape);
                      EXPECT_FALSE(closed.isVisible());
                  }),
              QDialog::Rejected);

    BookSelectDialog chosen(m_data, nullptr);
    EXPECT_EQ(run(chosen,
                  [&] {
                      ASSERT_TRUE(QTest::qWaitForWindowActive(&chosen));
                      key(Qt::Key_Return);
                  }),
              QDialog::Accepted);
    EXPECT_EQ(chosen.chosenPath(), m_data + "only.idx");

    book("G/inner.idx");
    BookSelectDialog grouped(m_data, nullptr);
    run(grouped, [&] {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&grouped));
        key(Qt::Key_Escape);
        key(Qt::Key_Return);
        EXPECT_TRUE(grouped.isVisible());
        EXPECT_EQ(selected(&grouped), item(&grouped, QStringLiteral("G")));
        EXPECT_TRUE(item(&grouped, QStringLiteral("G"))->isExpanded());
        EXPECT_FALSE(control(&grouped, kOk)->isEnabled());
    });
}

TEST_F(BookSelectDialogTest, TabGoesRoundTheEnabledControlsWithTheFocusDrawn)
{
    book("top.idx");
    BookSelectDialog dialog(m_data, nullptr);
    run(dialog, [&] {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        // OK is disabled while no book is selected, so Tab passes it.
        key(Qt::Key_Escape);
        key(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), control(&dialog, BookSelectDialog::CancelId));
        key(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), treeOf(&dialog));
        key(Qt::Key_Space);
        key(Qt::Key_Tab);
        QWidget* ok = control(&dialog, kOk);
        ASSERT_EQ(QApplication::focusWidget(), ok);
        // The focused picture button looks different from the same button without the focus.
        const QImage focused = ok->grab().toImage();
        key(Qt::Key_Tab);
        EXPECT_NE(ok->grab().toImage(), focused);
    });
}

TEST_F(BookSelectDialogTest, CreatesTrimmedBooksAndGroupsWhereTheSelectionIsAndKeepsTheOrder)
{
    book("G/b.idx");
    BookSelectDialog dialog(m_data, nullptr);
    run(dialog, [&] {
        // Nothing selected: the new book goes to the top level; only single-byte blanks are trimmed.
        clickEmpty(&dialog);
        EXPECT_EQ(selected(&dialog), nullptr);
        command(&dialog, kCreateBook, [](QDialog& entry) {
            QLineEdit* name = control<QLineEdit>(&entry, NewEntryDialog::NameId);
            type(name, QStringLiteral(" \t "));
            EXPECT_FALSE(control(&entry, NewEntryDialog::CreateId)->isEnabled());
            type(name, QStringLiteral("　新しい本 "));
            click(control(&entry, NewEntryDialog::CreateId));
        });
        EXPECT_TRUE(fs::exists(m_data + "　新しい本.IDX"));

        // A book inside G selected: the group made with 40004, switched to グループ, goes into G, before b.
        clickItem(&dialog, item(&dialog, QStringLiteral("G")));
        clickItem(&dialog, item(&dialog, QStringLiteral("b")));
        command(&dialog, kCreateBook, [](QDialog& entry) {
            EXPECT_TRUE(control<QAbstractButton>(&entry, NewEntryDialog::BookId)->isChecked());
            click(control(&entry, NewEntryDialog::GroupId));
            type(control(&entry, NewEntryDialog::NameId), QStringLiteral("z"));
            click(control(&entry, NewEntryDialog::CreateId));
        });
        EXPECT_TRUE(fs::is_directory(m_data + "G/z"));
        EXPECT_EQ(outline(&dialog), QStringList({"G", " z", " b", "　新しい本"}));
        EXPECT_EQ(selected(&dialog)->text(0), QStringLiteral("b"));

        // The new group is a group: selecting it disables OK, and a book made in it lands inside it.
        clickItem(&dialog, item(&dialog, QStringLiteral("z")));
        EXPECT_FALSE(control(&dialog, kOk)->isEnabled());
        command(&dialog, kCreateBook, [](QDialog& entry) {
            type(control(&entry, NewEntryDialog::NameId), QStringLiteral("a"));
            click(control(&entry, NewEntryDialog::CreateId));
        });
        EXPECT_TRUE(fs::exists(m_data + "G/z/a.IDX"));
        EXPECT_EQ(outline(&dialog), QStringList({"G", " z", "  a", " b", "　新しい本"}));
    });
}

TEST_F(BookSelectDialogTest, ADuplicateNameIsRefusedAndTheNameDialogStaysOpen)
{
    book("same.idx");
    writeFile(m_data + "same.Q_A", std::string("texts"));
    BookSelectDialog dialog(m_data, nullptr);
    run(dialog, [&] {
        command(&dialog, kCreateBook, [](QDialog& entry) {
            type(control(&entry, NewEntryDialog::NameId), QStringLiteral("same"));
            click(control(&entry, NewEntryDialog::CreateId));
            EXPECT_TRUE(entry.isVisible());
            ASSERT_EQ(MessageBox::history().size(), 1u);
            EXPECT_EQ(lastBox().text, QString::fromUtf8(Library::Error(Library::AlreadyExists).message));
            EXPECT_EQ(lastBox().icon, QMessageBox::Warning);
            // A name the file system cannot take as one component fails as a creation failure.
            retype(control(&entry, NewEntryDialog::NameId), QStringLiteral("a/b"));
            click(control(&entry, NewEntryDialog::CreateId));
            EXPECT_TRUE(entry.isVisible());
            EXPECT_EQ(lastBox().text, QString::fromUtf8(Library::Error(Library::BookNotCreated).message));
        });
        EXPECT_EQ(outline(&dialog), QStringList({"same"}));
    });
    EXPECT_EQ(fs::file_size(m_data + "same.idx"), 40u);
    EXPECT_EQ(fs::file_size(m_data + "same.Q_A"), 5u);
}

TEST_F(BookSelectDialogTest, DeletingAsksWithNoAsTheDefaultAndRemovesOnlyOnYes)
{
    struct Case {
        const char* select; // nothing when null
        // The questions asked on Yes; on No only the first.
        QStringList questions;
        MessageBox::Icon icon;
        QStringList outlineAfterYes;
        std::vector<std::string> goneAfterYes;
        // The books whose learning record is left.
        std::vector<std::string> recordAfterYes;
    };
    const std::vector<std::string> recorded = {"G/two.idx", "one.idx", "three.idx"};
    const Case cases[] = {
        {"one",
         {"問題集【one】を削除します。\nよろしいですか？"},
         QMessageBox::Question,
         {"G", " two", "three"},
         {"one.idx", "one.Q_A", "one.ETC"},
         {"G/two.idx", "three.idx"}},
        {"G",
         {"グループ【G】に含まれる問題データを削除します。\nよろしいですか？"},
         QMessageBox::Question,
         {"one", "three"},
         {"G"},
         {"one.idx", "three.idx"}},
        {nullptr,
         {"全問題データを削除します。\nよろしいですか？",
          "問題集 3 冊とグループ 1 個を全て削除します。\n削除したデータは元に戻せません。本当によろしいですか？"},
         QMessageBox::Warning,
         {},
         {"G", "one.idx", "three.idx"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.questions.constFirst().toStdString());
        for (const MessageBox::Button answer : {QMessageBox::No, QMessageBox::Yes}) {
            fs::remove_all(m_data);
            group("G");
            book("G/two.idx");
            book("three.idx");
            for (const char* file : {"one.idx", "one.Q_A", "one.FIG", "one.SND", "one.ETC"}) {
                book(file);
            }
            fs::remove(m_dir.file(LearningRecord::kFileName));
            LearningRecord record(m_dir.file(LearningRecord::kFileName));
            for (const std::string& book : recorded) {
                record.add({0, 0, book, 0, 0, QuizDirection::Forward, true});
            }
            MessageBox::clearHistory();
            BookSelectDialog dialog(m_data, nullptr);
            run(dialog, [&] {
                if (c.select != nullptr) {
                    clickItem(&dialog, item(&dialog, QString::fromUtf8(c.select)));
                } else {
                    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
                    key(Qt::Key_Escape);
                }
                const qsizetype asked = answer == QMessageBox::Yes ? c.questions.size() : 1;
                for (qsizetype i = 0; i < asked; ++i) {
                    MessageBox::setNextAnswer(answer);
                }
                control<QAction>(&dialog, kDelete)->trigger();
                ASSERT_EQ(MessageBox::history().size(), std::size_t(asked));
                for (qsizetype i = 0; i < asked; ++i) {
                    const MessageBox::Shown& box = MessageBox::history()[std::size_t(i)];
                    EXPECT_EQ(box.text, c.questions[i]);
                    EXPECT_EQ(box.icon, c.icon);
                    EXPECT_EQ(box.buttons, QMessageBox::Yes | QMessageBox::No);
                    EXPECT_EQ(box.defaultButton, QMessageBox::No);
                }
                EXPECT_EQ(outline(&dialog),
                          answer == QMessageBox::Yes ? c.outlineAfterYes : QStringList({"G", " two", "one", "three"}));
                // Whatever is selected afterwards decides OK, as any selection does.
                const QTreeWidgetItem* now = selected(&dialog);
                EXPECT_EQ(control(&dialog, kOk)->isEnabled(),
                          now != nullptr && now->childCount() == 0 && now->text(0) != QStringLiteral("G"));
            });
            for (const std::string& gone : c.goneAfterYes) {
                EXPECT_EQ(fs::exists(m_data + gone), answer == QMessageBox::No) << gone;
            }
            std::vector<std::string> left;
            for (const std::string& book : recorded) {
                if (!record.days(book).empty()) {
                    left.push_back(book);
                }
            }
            EXPECT_EQ(left, answer == QMessageBox::Yes ? c.recordAfterYes : recorded);
            EXPECT_TRUE(fs::is_directory(m_data));
        }
    }
}

class BookSearchTest : public BookSelectDialogTest {
protected:
    // Display order: G, xab, zz (inside the collapsed G), Ab, ab2, ＡＢ.
    BookSearchTest()
    {
        book("G/xab.idx");
        book("G/zz.idx");
        book("Ab.idx");
        book("ab2.idx");
        book("ＡＢ.idx");
    }

    // Opens the search through 40007 with the direction given.
    QDialog* openSearch(const BookSelectDialog& dialog, bool forward)
    {
        control<QAction>(&dialog, kSearch)->trigger();
        auto* search = dialog.findChild<QDialog*>(QString::number(SearchDialog::DialogId));
        EXPECT_TRUE(search->isVisible());
        click(control(search, forward ? 1004 : 1005));
        return search;
    }

    // One press of 検索 with the request carried out, as it is once the search dialog's handler has returned.
    QString press(QDialog* search)
    {
        MessageBox::clearHistory();
        click(control(search, SearchDialog::SearchId));
        QApplication::processEvents();
        if (!MessageBox::history().empty()) {
            return lastBox().text;
        }
        const QTreeWidgetItem* now = treeOf(search->parentWidget())->selectedItems().value(0);
        return now != nullptr ? now->text(0) : QString();
    }
};

TEST_F(BookSearchTest, ForwardFromNothingFindsEachMatchInDisplayOrderThenSaysNoMore)
{
    BookSelectDialog dialog(m_data, nullptr);
    run(dialog, [&] {
        clickEmpty(&dialog);
        QDialog* search = openSearch(dialog, true);
        EXPECT_FALSE(control(search, SearchDialog::SearchId)->isEnabled());
        type(control(search, SearchDialog::NameId), QStringLiteral(" AB "));
        EXPECT_EQ(press(search), QStringLiteral("xab"));
        EXPECT_TRUE(item(&dialog, QStringLiteral("G"))->isExpanded());
        EXPECT_TRUE(control(&dialog, kOk)->isEnabled());
        EXPECT_EQ(press(search), QStringLiteral("Ab"));
        EXPECT_EQ(press(search), QStringLiteral("ab2"));
        EXPECT_EQ(press(search), QStringLiteral("該当データが見つかりませんでした"));
        EXPECT_EQ(lastBox().icon, QMessageBox::Information);
        EXPECT_EQ(selected(&dialog)->text(0), QStringLiteral("ab2"));
        EXPECT_TRUE(search->isVisible());

        // Full-width letters match only themselves, whole characters, in the same case.
        retype(control(search, SearchDialog::NameId), QStringLiteral("ＡＢ"));
        EXPECT_EQ(press(search), QStringLiteral("ＡＢ"));
        click(control(search, SearchDialog::CancelId));
        EXPECT_FALSE(search->isVisible());
    });
}

TEST_F(BookSearchTest, TheSearchDialogNeverCoversTheItemItFound)
{
    for (int i = 10; i < 30; ++i) {
        book("m" + std::to_string(i) + ".idx");
    }
    BookSelectDialog dialog(m_data, nullptr);
    run(dialog, [&] {
        QDialog* search = openSearch(dialog, true);
        type(control(search, SearchDialog::NameId), QStringLiteral("m"));
        QTreeWidget* tree = treeOf(&dialog);
        for (int found = 0; found < 20; ++found) {
            const QString name = press(search);
            ASSERT_TRUE(name.startsWith('m')) << name.toStdString();
            const QRect shown = tree->visualItemRect(item(&dialog, name));
            const QRect global(tree->viewport()->mapToGlobal(shown.topLeft()), shown.size());
            EXPECT_FALSE(search->frameGeometry().intersects(global)) << name.toStdString();
        }
    });
}

TEST_F(BookSearchTest, TheFirstSearchAfterOpeningMayFindTheSelectedItemAndLaterOnesPassIt)
{
    BookSelectDialog dialog(m_data, nullptr);
    run(dialog, [&] {
        clickItem(&dialog, item(&dialog, QStringLiteral("ab2")));
        QDialog* search = openSearch(dialog, false);
        type(control(search, SearchDialog::NameId), QStringLiteral("ab"));
        EXPECT_EQ(press(search), QStringLiteral("ab2"));
        EXPECT_EQ(press(search), QStringLiteral("Ab"));
        EXPECT_EQ(press(search), QStringLiteral("xab"));
        EXPECT_EQ(press(search), QStringLiteral("該当データが見つかりませんでした"));

        // Opening again empties the name and goes down; searching up from a group starts at its last item.
        clickItem(&dialog, item(&dialog, QStringLiteral("G")));
        search = openSearch(dialog, true);
        EXPECT_TRUE(control<QLineEdit>(search, SearchDialog::NameId)->text().isEmpty());
        click(control(search, SearchDialog::BackwardId));
        type(control(search, SearchDialog::NameId), QStringLiteral("z"));
        EXPECT_EQ(press(search), QStringLiteral("zz"));
    });
}

TEST_F(BookSearchTest, UpFromNothingStartsAtTheLastItemOfTheWholeTree)
{
    BookSelectDialog dialog(m_data, nullptr);
    run(dialog, [&] {
        clickEmpty(&dialog);
        QDialog* search = openSearch(dialog, false);
        type(control(search, SearchDialog::NameId), QStringLiteral("Ｂ"));
        EXPECT_EQ(press(search), QStringLiteral("ＡＢ"));
        EXPECT_EQ(press(search), QStringLiteral("該当データが見つかりませんでした"));
        // With nothing selected there is no earlier match to pass over: a later search tests the last item too.
        treeOf(&dialog)->clearSelection();
        EXPECT_EQ(press(search), QStringLiteral("ＡＢ"));
    });
}

// A group's books are read when the group is first opened, and a search walks through groups never opened:
// down from the top, and up from a book below them.
TEST_F(BookSearchTest, AMatchInsideGroupsNeverOpenedIsFoundAndShown)
{
    book("H/I/hab.idx");
    for (const bool forward : {true, false}) {
        SCOPED_TRACE(forward ? "down" : "up");
        BookSelectDialog dialog(m_data, nullptr);
        run(dialog, [&] {
            EXPECT_EQ(item(&dialog, QStringLiteral("I")), nullptr);
            if (!forward) {
                clickItem(&dialog, item(&dialog, QStringLiteral("Ab")));
            }
            QDialog* search = openSearch(dialog, forward);
            type(control(search, SearchDialog::NameId), QStringLiteral("hab"));
            EXPECT_EQ(press(search), QStringLiteral("hab"));
            EXPECT_TRUE(item(&dialog, QStringLiteral("H"))->isExpanded());
            EXPECT_TRUE(item(&dialog, QStringLiteral("I"))->isExpanded());
            EXPECT_TRUE(control(&dialog, kOk)->isEnabled());
        });
    }
}
