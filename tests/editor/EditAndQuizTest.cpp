// From the main window's 問題の作成 to the quiz: Japanese typed as an input method commits it reaches the book as
// code page 932 and comes back unchanged in the question panel.
#include "EditorFixture.h"
#include "dialogs/BookSelectDialog.h"
#include "dialogs/QuestionEditor.h"
#include "dialogs/RangeDialog.h"

#include "app/MainFrame.h"
#include "app/QuizPanel.h"
#include "content/Cp932.h"
#include "platform/qt/MessageBox.h"
#include "windowsupport/Controls.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace sumire::test {
namespace {

using Id = QuestionEditor::ControlId;

// Runs `interaction` on the modal dialog named `name` once it is the active one.
void whenModal(const QString& name, std::function<void(QWidget*)> interaction)
{
    auto* timer = new QTimer;
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, [timer, name, interaction = std::move(interaction)] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || modal->objectName() != name) {
            return;
        }
        timer->stop();
        timer->deleteLater();
        interaction(modal);
    });
    timer->start();
}

void chooseBook(QWidget* selection, const QString& name)
{
    auto* tree = control<QTreeWidget>(selection, BookSelectDialog::TreeId);
    tree->setCurrentItem(tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive).constFirst());
    click(control(selection, BookSelectDialog::OkId));
}

class EditAndQuizTest : public EditorFixture {};

TEST_F(EditAndQuizTest, JapaneseTypedInTheEditorIsStoredAsCodePage932AndQuizzedUnchanged)
{
    const std::string book = makeBook("日本語", 0);
    const QString question = QStringLiteral("漢字とかな～\nｶﾀｶﾅ①");
    MainFrame frame(settings, data, QString::fromStdString(dir.path()), QStringLiteral("sumire"));
    frame.show();
    // The quiz's own book selection finds no book with questions and says so.
    ASSERT_TRUE(QTest::qWaitFor([] { return !MessageBox::history().empty(); }));

    whenModal(QString::number(BookSelectDialog::DialogId), [&](QWidget* selection) {
        whenModal(QString::number(QuestionEditor::DialogId), [&](QWidget* editor) {
            typeLines(control(editor, Id::QuestionTextId), question);
            type(control(editor, Id::AnswerTextId), QStringLiteral("かんじ"));
            click(control(editor, Id::SaveNewId));
            click(control(editor, Id::CloseId));
        });
        chooseBook(selection, QStringLiteral("日本語"));
    });
    frame.action(MainFrame::EditQuestions)->trigger();
    EXPECT_EQ(readQuestion(book, 0).questionSide.text->text(),
              std::string("\x8A\xBF\x8E\x9A\x82\xC6\x82\xA9\x82\xC8\x81\x60\r\n\xB6\xC0\xB6\xC5\x87\x40"));

    whenModal(QString::number(BookSelectDialog::DialogId), [](QWidget* selection) {
        onNextModal([](QWidget* range) { click(control(range, RangeDialog::DecideId)); });
        chooseBook(selection, QStringLiteral("日本語"));
    });
    frame.chooseBook();
    ASSERT_TRUE(frame.book().isOpen());
    EXPECT_EQ(control<QPlainTextEdit>(&frame.questionPanel(), QuizPanel::TextId)->toPlainText(), question);
}

} // namespace
} // namespace sumire::test
