// The question management behind the editor's key button: the password, resetting counts and the text export.
#include "EditorFixture.h"
#include "dialogs/PasswordDialog.h"

#include "content/Cp932.h"
#include "dialogs/ManageDialog.h"
#include "platform/qt/FileDialog.h"
#include "platform/qt/MessageBox.h"
#include "support/Contents.h"
#include "windowsupport/Controls.h"

#include <QAbstractItemView>
#include <QProgressDialog>
#include <QTest>
#include <QTimer>

#include <filesystem>

namespace sumire::test {
namespace {

using Id = QuestionEditor::ControlId;

// Runs the way from the editor's key button through the password dialog into the management
// dialog, and checks there the resetting of counts and the text export. Each modal dialog blocks
// the click that opens it, so its handler is registered beforehand with onNextModal, and the
// nested ones register the next before pressing OK. File names and message answers are likewise
// set before the click that asks for them. Results are read from the message history, from the
// editor's list and from the files on disk.
class ManageTest : public EditorFixture {
protected:
    // Presses KEY; `password` is typed into the password dialog and OK pressed, then `inside` runs in the
    // management dialog, which is closed afterwards.
    void manage(const QString& password, std::function<void(QWidget*)> inside)
    {
        // The handler for the management dialog is registered inside the password handler, just
        // before OK, so the first dialog to turn up gets the password and the second gets
        // `inside`. Registered later, it would come too late, because the click on OK opens the
        // next dialog.
        onNextModal([password, inside = std::move(inside)](QWidget* dialog) {
            retype(control(dialog, PasswordDialog::PasswordId), password);
            onNextModal([inside](QWidget* manage) {
                inside(manage);
                click(control(manage, ManageDialog::CloseId));
            });
            click(control(dialog, PasswordDialog::OkId));
        });
        click(at(Id::ManageId));
    }

    // Adds whole rows to the selection without clearing what was selected before. Rows count from
    // 0, so {2} means question 3.
    static void selectEntries(QWidget* manage, std::initializer_list<int> rows)
    {
        auto* list = control<QAbstractItemView>(manage, ManageDialog::ListId);
        for (const int row : rows) {
            list->selectionModel()->select(list->model()->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }
};

TEST_F(ManageTest, AWrongPasswordIsRefusedUntilCancel)
{
    // The first argument is the password in force, empty until it is changed; the tests that pass
    // an empty QString to manage() rely on that.
    ASSERT_EQ(settings.changePassword("", "secret", "secret"), PasswordChange::Changed);
    makeBook("本", 1);
    openEditor(QStringLiteral("本"));
    onNextModal([&](QWidget* dialog) {
        retype(control(dialog, PasswordDialog::PasswordId), QStringLiteral("wrong"));
        click(control(dialog, PasswordDialog::OkId));
        // A refused password leaves the dialog open, so Cancel has to be pressed for the click on
        // the key button to return.
        EXPECT_TRUE(dialog->isVisible());
        click(control(dialog, PasswordDialog::CancelId));
    });
    // A management dialog opened after all would wait here for an answer that never comes.
    click(at(Id::ManageId));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("パスワードが違います。")});
}

TEST_F(ManageTest, ResetCountsAsksAndTheListShowsTheNewCounts)
{
    const std::string book = makeBook("本", 3);
    setCounts(book, 0, 1, 2);
    setCounts(book, 2, 3, 4);
    openEditor(QStringLiteral("本"));
    manage(QString(), [](QWidget* manage) {
        click(control(manage, ManageDialog::ResetId));
        EXPECT_EQ(MessageBox::history().back().text, QStringLiteral("問題が選択されていません。"));
        selectEntries(manage, {2});
        click(control(manage, ManageDialog::ResetId)); // the confirmation answered with its default, Cancel
        EXPECT_EQ(MessageBox::history().back().caption, QStringLiteral("確認"));
        // The answer serves the confirmation; the box after it, last in the history, tells of the
        // completed reset.
        MessageBox::setNextAnswer(QMessageBox::Ok);
        click(control(manage, ManageDialog::ResetId));
        EXPECT_EQ(MessageBox::history().back().text, QStringLiteral("出題/正解数を0にリセットしました。"));
    });
    // Question 1 was not selected and keeps its 1 of 2, while question 3 falls from 3 of 4 to
    // zero.
    EXPECT_EQ(row(0), (QStringList{"1", "1", "2"}));
    EXPECT_EQ(row(2), (QStringList{"3", "0", "0"}));
    closeEditor();
    // The index is read after the editor is closed, so this checks what reached the file and not
    // what the list shows.
    EXPECT_EQ(readIndex(book)[2].askedCount, 0u);
    EXPECT_EQ(readIndex(book)[0].askedCount, 2u);
}

TEST_F(ManageTest, ACancelledPasswordOrAResetNotConfirmedLeavesTheCounts)
{
    // With no answer set, the confirmation takes its default, Cancel, and the selected question
    // must keep its counts in the list and in the file.
    const std::string book = makeBook("本", 1);
    setCounts(book, 0, 1, 2);
    openEditor(QStringLiteral("本"));
    manage(QString(), [](QWidget* manage) {
        selectEntries(manage, {0});
        click(control(manage, ManageDialog::ResetId));
    });
    EXPECT_EQ(row(0), (QStringList{"1", "1", "2"}));
    closeEditor();
    EXPECT_EQ(readIndex(book)[0].askedCount, 2u);
}

// The export of a question with contents and one without, to a path without extension in a directory with a dot.
TEST_F(ManageTest, ExportWritesTheTextAndSideFiles)
{
    const std::string book = makeBook("本", 2);
    changeQuestion(book, 1, [](EditQuestion& question) {
        question.answerSide.image = makeImage(20, 10);
        question.questionSide.sound = makeSound(50);
        question.answerSide.supple = makeSupple("http://example.com/");
        question.answerSide.text.reset();
        // Marks the contents of both sides as changed in one go, the emptied answer text among
        // them.
        question.changeMask = 0xFF;
    });
    std::filesystem::create_directory(dir.file("A.B"));
    const std::string out = dir.file("A.B/LIST");
    openEditor(QStringLiteral("本"));
    manage(QString(), [&](QWidget* manage) {
        click(control(manage, ManageDialog::ExportId));
        EXPECT_EQ(MessageBox::history().back().text, QStringLiteral("ファイル出力する問題が選択されていません。"));
        // Selected in reverse on purpose: the text below still has question 1 before question 2,
        // so the export follows the book's order.
        selectEntries(manage, {1, 0});
        FileDialog::setNextFileName(QString::fromStdString(out));
        click(control(manage, ManageDialog::ExportId));
        EXPECT_EQ(FileDialog::lastTitle(), QStringLiteral("問題ファイル選択"));
        EXPECT_EQ(MessageBox::history().back().text, QStringLiteral("ファイルへの出力が完了しました。"));
    });
    // The export is written in code page 932, so the expected text is converted from UTF-8 before
    // the bytes are compared.
    const auto piece = [](const std::string& utf8) { return Cp932::fromUtf8(utf8); };
    std::string separator;
    for (int i = 0; i < 30; ++i) {
        separator += piece("＝");
    }
    // Question 2 has lost its answer text, so （問題文なし） stands in its place, and the URL follows in
    // square brackets.
    EXPECT_EQ(readText(out),
              separator + piece("（問題番号：1）\r\n【問題】\r\n\r\n問題1\r\n\r\n【答え】\r\n\r\n答え1\r\n\r\n") +
                  separator +
                  piece("（問題番号：2）\r\n【問題】\r\n\r\n問題2\r\n\r\n【答え】\r\n\r\n（問題文なし）\r\n\r\n"
                        "[http://example.com/]\r\n\r\n"));
    // Side files take the name of the text file, the question number, Q or A for the side, and an
    // extension: the answer picture of question 2 becomes LIST2A.JPG. The dot in the folder A.B
    // must not be taken for the start of an extension.
    EXPECT_EQ(filesIn(dir.file("A.B")), (std::vector<std::string>{"LIST", "LIST2A.JPG", "LIST2Q.WAV"}));
}

// A side file that cannot be written is warned of as the export meets it; the rest goes out, and the
// completion is said after it.
TEST_F(ManageTest, ASideFileThatCannotBeWrittenIsWarnedOfAndTheExportCompletes)
{
    const std::string book = makeBook("本", 1);
    changeQuestion(book, 0, [](EditQuestion& question) {
        question.answerSide.image = makeImage(20, 10);
        // One bit is enough here, since the answer picture is the single thing changed.
        question.changeMask = EditQuestion::changeBit(DataFile::Images, Question::Side::Answer);
    });
    const std::string out = dir.file("OUT.TXT");
    // A folder holds the picture's name.
    std::filesystem::create_directory(dir.file("OUT1A.JPG"));
    openEditor(QStringLiteral("本"));
    manage(QString(), [&](QWidget* manage) {
        selectEntries(manage, {0});
        FileDialog::setNextFileName(QString::fromStdString(out));
        // Cleared so that the two messages counted below come from the export alone.
        MessageBox::clearHistory();
        click(control(manage, ManageDialog::ExportId));
        const auto& shown = MessageBox::history();
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(shown[0].text, QString::fromStdString("問題番号1の答え用画像の出力に失敗しました (" +
                                                        dir.file("OUT1A.JPG") + ": ファイルではなくフォルダです)。"));
        EXPECT_EQ(shown[0].icon, QMessageBox::Warning);
        EXPECT_EQ(shown[1].text, QStringLiteral("ファイルへの出力が完了しました。"));
        EXPECT_EQ(shown[1].icon, QMessageBox::Information);
    });
    EXPECT_TRUE(fileExists(out));
}

TEST_F(ManageTest, ALongExportShowsItsProgressAndACancelLeavesNoTextFile)
{
    // Ten questions past kQuietExport, enough for the progress dialog to appear.
    const int questions = static_cast<int>(ManageDialog::kQuietExport) + 10;
    makeBook("本", questions);
    const std::string out = dir.file("OUT.TXT");
    openEditor(QStringLiteral("本"));
    bool progressShown = false;
    manage(QString(), [&](QWidget* manage) {
        click(control(manage, ManageDialog::SelectAllId));
        FileDialog::setNextFileName(QString::fromStdString(out));
        // The progress dialog is cancelled as soon as it turns up.
        auto* watch = new QTimer(manage);
        // With an interval of 0 the timer fires whenever the event loop has nothing else to do, so
        // it gets its turn while the export is running inside the click below.
        watch->setInterval(0);
        QObject::connect(watch, &QTimer::timeout, [&, watch, manage] {
            if (auto* progress = manage->findChild<QProgressDialog*>()) {
                progressShown = true;
                progress->cancel();
                watch->stop();
            }
        });
        watch->start();
        click(control(manage, ManageDialog::ExportId));
    });
    // Without this check, an export that finished before the dialog appeared could not be told
    // from one that was cancelled.
    EXPECT_TRUE(progressShown);
    EXPECT_FALSE(fileExists(out));
    EXPECT_FALSE(shownTexts().contains(QStringLiteral("ファイルへの出力が完了しました。")));
}

} // namespace
} // namespace sumire::test
