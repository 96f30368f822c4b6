// The editor's button 学習の記録: the book's statistics window, and a weak question chosen there opened for changing.
#include "EditorFixture.h"

#include "statistics/StatisticsWindow.h"
#include "windowsupport/Controls.h"

#include <QTest>
#include <QTreeWidget>

using namespace sumire;
using namespace sumire::test;

namespace {

// Drives the statistics window from a book with known counts, and expects a double-click on an
// entry of its weakest list to leave that question open for changing once the click on the
// statistics button returns.
class EditorStatisticsTest : public EditorFixture {};

TEST_F(EditorStatisticsTest, AWeakQuestionDoubleClickedInTheWindowOpensInTheEditor)
{
    const std::string book = makeBook("本", 3);
    setCounts(book, 1, 0, 5);
    // Indices start at 0 and the last number is the times asked: question 2 stands at 0 of 5,
    // question 3 at 3 of 4. Question 1 was never asked, so two entries are listed.
    setCounts(book, 2, 3, 4);
    openEditor(QStringLiteral("本"));
    ASSERT_TRUE(at(QuestionEditor::StatisticsId)->isEnabled());
    onNextModal([](QWidget* window) {
        auto* list = control<QTreeWidget>(window, StatisticsWindow::WeakestId);
        ASSERT_EQ(list->topLevelItemCount(), 2);
        const QRect row = list->visualItemRect(list->topLevelItem(1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row.center());
    });
    click(at(QuestionEditor::StatisticsId));
    EXPECT_EQ(editor->mode(), QuestionEditor::Mode::Changing);
    EXPECT_EQ(fieldText(QuestionEditor::QuestionTextId), QStringLiteral("問題3"));
}

} // namespace
