// The question editor's list shows each question's texts, and its search finds questions by them, walked by
// the keyboard as a teacher does: Ctrl+F, a word, Enter and Shift+Enter.
#include "EditorFixture.h"

#include "dialogs/ManageDialog.h"
#include "dialogs/PasswordDialog.h"
#include "dialogs/QuestionListModel.h"
#include "platform/qt/MessageBox.h"
#include "windowsupport/Controls.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace sumire::test {
namespace {

using Id = QuestionEditor::ControlId;

class EditorSearchTest : public EditorFixture {
protected:
    void key(Qt::Key pressed, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClick(QApplication::focusWidget(), pressed, modifiers);
    }
    int selectedRow() const
    {
        const QModelIndexList rows = at<QAbstractItemView>(Id::ListId)->selectionModel()->selectedRows();
        return rows.isEmpty() ? -1 : rows.constFirst().row();
    }
    void activate()
    {
        editor->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get()));
    }
};

TEST_F(EditorSearchTest, TheListShowsTheFirstLineOfEachTextAndFollowsSavesAndChanges)
{
    makeBook("本", 2);
    openEditor(QStringLiteral("本"));
    EXPECT_EQ(texts(0), (QStringList{"問題1", "答え1"}));
    EXPECT_EQ(texts(1), (QStringList{"問題2", "答え2"}));

    retypeField(Id::QuestionTextId, QStringLiteral("一行目\n二行目"));
    retypeField(Id::AnswerTextId, QStringLiteral("こたえ"));
    click(at(Id::SaveNewId));
    EXPECT_EQ(texts(2), (QStringList{"一行目", "こたえ"}));

    openRow(0);
    retypeField(Id::AnswerTextId, QStringLiteral("新しい答え"));
    click(at(Id::SaveChangeId));
    EXPECT_EQ(texts(0), (QStringList{"問題1", "新しい答え"}));
    EXPECT_EQ(row(0), (QStringList{"1", "0", "0"}));
}

TEST_F(EditorSearchTest, CtrlFFindsByEitherSideForwardAndBackRoundTheBookWithTheListFollowing)
{
    makeBook("本", 12);
    openEditor(QStringLiteral("本"));
    activate();
    ASSERT_EQ(QApplication::focusWidget(), at(Id::QuestionTextId));
    key(Qt::Key_F, Qt::ControlModifier);
    ASSERT_EQ(QApplication::focusWidget(), at(Id::SearchId));
    // The hint that names the key is shown whole beside the clear button, about a square of the field's height.
    const auto* field = at<QLineEdit>(Id::SearchId);
    EXPECT_LE(field->fontMetrics().horizontalAdvance(field->placeholderText()) + field->height(), field->width());
    // "1" is in 問題1, 問題10, 問題11 and 問題12 (and their answers).
    type(QApplication::focusWidget(), QStringLiteral("1"));
    const struct {
        Qt::KeyboardModifiers modifiers;
        int row;
    } walk[] = {
        {Qt::NoModifier, 0}, {Qt::NoModifier, 9}, {Qt::ShiftModifier, 0}, {Qt::ShiftModifier, 11}, {Qt::NoModifier, 0}};
    for (const auto& step : walk) {
        key(Qt::Key_Return, step.modifiers);
        EXPECT_EQ(selectedRow(), step.row);
        EXPECT_EQ(QApplication::focusWidget(), at(Id::SearchId));
    }
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(at(Id::OpenStoredId)->isEnabled());
    EXPECT_TRUE(MessageBox::history().empty());

    // The answer side is searched too, and the buttons search as Enter does.
    retype(at(Id::SearchId), QStringLiteral("答え5"));
    click(at(Id::FindNextId));
    EXPECT_EQ(selectedRow(), 4);
    click(at(Id::FindPreviousId));
    EXPECT_EQ(selectedRow(), 4);

    // Nothing found: said so, and the list stays where it was.
    retype(at(Id::SearchId), QStringLiteral("りんご"));
    key(Qt::Key_Return);
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("「りんご」を含む問題は見つかりませんでした。")});
    EXPECT_EQ(selectedRow(), 4);

    // Enter in the list opens the question found; while it is open, the search waits with the list.
    retype(at(Id::SearchId), QStringLiteral("問題7"));
    key(Qt::Key_Return);
    at(Id::ListId)->setFocus();
    key(Qt::Key_Return);
    EXPECT_EQ(editor->mode(), QuestionEditor::Mode::Changing);
    EXPECT_EQ(fieldText(Id::QuestionTextId), QStringLiteral("問題7"));
    EXPECT_FALSE(at(Id::SearchId)->isEnabled());
    EXPECT_FALSE(at(Id::FindNextId)->isEnabled());
    QWidget* before = QApplication::focusWidget();
    key(Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), before);
}

TEST_F(EditorSearchTest, TheManagementListShowsTheTextsBesideTheNumbersAndCounts)
{
    const std::string book = makeBook("本", 3);
    setCounts(book, 1, 2, 5);
    openEditor(QStringLiteral("本"));
    QStringList shown;
    onNextModal([&](QWidget* password) {
        onNextModal([&](QWidget* manage) {
            const QAbstractItemModel* model = control<QAbstractItemView>(manage, ManageDialog::ListId)->model();
            for (int column = 0; column < QuestionListModel::ColumnCount; ++column) {
                shown << model->index(1, column).data().toString();
            }
            click(control(manage, ManageDialog::CloseId));
        });
        click(control(password, PasswordDialog::OkId));
    });
    click(at(Id::ManageId));
    EXPECT_EQ(shown, (QStringList{"2", "2", "5", "問題2", "答え2"}));
}

} // namespace
} // namespace sumire::test
