// The question editor driven as a teacher drives it: by clicks and typing into the controls found by their ids.
#include "EditorFixture.h"

#include "book/CompanionPaths.h"
#include "content/Cp932.h"
#include "platform/posix/File.h"
#include "platform/qt/FileDialog.h"
#include "platform/qt/MessageBox.h"
#include "speech/Speaker.h"
#include "storage/DataStream.h"
#include "storage/FileWriter.h"
#include "support/Contents.h"
#include "support/ReadOnlyMount.h"
#include "support/ToneSpeech.h"
#include "support/Wav.h"
#include "widgets/ImageView.h"
#include "windowsupport/Controls.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace sumire::test {
namespace {

using Id = QuestionEditor::ControlId;
using Mode = QuestionEditor::Mode;

// Opens books in the editor, works its controls by id, and compares the messages shown, the state
// of the controls and the files written. The editor is either composing a new question or changing
// a stored one, and most tests move between these two modes through openRow, the save buttons,
// cancel and delete. Answers to message boxes and file dialogs are set before the click that asks;
// an unanswered box takes its default. Files are mostly read back after closeEditor, to see what
// was really stored.
const QString kUnsaved = QStringLiteral("編集中のデータが保存されていません。\n保存しますか?");
// Asked in place of kUnsaved when one of the two texts is empty: such a question cannot be saved,
// so the choice is between discarding and staying.
const QString kDiscard = QStringLiteral("編集中のデータを破棄します。");

// Gives the stored bytes, which are in code page 932, so callers compare them with
// Cp932::fromUtf8. A side without text gives an empty string.
std::string textOf(const QuestionSide& side)
{
    return side.text ? side.text->text() : "";
}

class QuestionEditorTest : public EditorFixture {
protected:
    bool enabled(int id) const { return at(id)->isEnabled(); }
    // isHidden tells whether the control itself was hidden, whatever the state of the window
    // around it.
    bool shown(int id) const { return !at(id)->isHidden(); }

    // A book whose question 2 carries a picture, a sound and a URL on the question side and two lines of text.
    std::string makeRichBook()
    {
        const std::string path = makeBook("本", 3);
        changeQuestion(path, 1, [](EditQuestion& question) {
            question.questionSide.text = makeText(Cp932::fromUtf8("一行目\r\n二行目"));
            question.questionSide.image = makeImage(40, 30);
            question.questionSide.sound = makeSound(100);
            question.questionSide.supple = makeSupple("http://example.com/q");
            // Marks the contents of both sides as changed, so that text, picture, sound and URL
            // are all written.
            question.changeMask = 0xFF;
        });
        return path;
    }
};

TEST_F(QuestionEditorTest, WithoutABookOnlyTheBookSelectionAndCloseWork)
{
    makeBook("本", 1);
    // No book has this name; the one that exists must not be opened in its place.
    openEditor(QStringLiteral("ない"));
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("問題編集"));
    for (const int id : {Id::ListId,
                         Id::QuestionTextId,
                         Id::AnswerTextId,
                         Id::QuestionImageId,
                         Id::AnswerImageId,
                         Id::QuestionPlayId,
                         Id::AnswerPlayId,
                         Id::QuestionSoundId,
                         Id::AnswerSoundId,
                         Id::UndoId,
                         Id::SaveNewId,
                         Id::OpenStoredId,
                         Id::QuestionImageRemoveId,
                         Id::AnswerImageRemoveId,
                         Id::QuestionSoundRemoveId,
                         Id::AnswerSoundRemoveId,
                         Id::QuestionUrlId,
                         Id::AnswerUrlId,
                         Id::QuestionOpenUrlId,
                         Id::AnswerOpenUrlId,
                         Id::QuestionSpeakId,
                         Id::AnswerSpeakId,
                         Id::ManageId}) {
        EXPECT_FALSE(enabled(id)) << id;
    }
    EXPECT_TRUE(enabled(Id::ChooseBookId));
    EXPECT_TRUE(enabled(Id::CloseId));
    // These three serve a stored question and are hidden, not merely disabled, while none is open.
    for (const int id : {Id::DeleteId, Id::CancelChangeId, Id::SaveChangeId}) {
        EXPECT_FALSE(shown(id)) << id;
    }
}

TEST_F(QuestionEditorTest, TabWalksEveryEnabledControlInReadingOrderAndCtrlTabWritesATab)
{
    makeRichBook();
    openEditor(QStringLiteral("本"));
    // Looks up the focused control anew for each key, so the walk follows wherever the last Tab
    // led.
    const auto key = [](Qt::Key pressed, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), pressed, modifiers);
    };
    // The window manager gives the editor back the activation its book selection had; offscreen has none.
    editor->activateWindow();
    // Without an active window there is no focused control, and the key presses below would be
    // sent to a null pointer.
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get()));
    ASSERT_EQ(QApplication::focusWidget(), at(Id::QuestionTextId));
    type(QApplication::focusWidget(), QStringLiteral("a"));
    key(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(fieldText(Id::QuestionTextId), QStringLiteral("a\t"));

    // Each side row by row, then the list and the buttons beside them from the top.
    const int readingOrder[] = {Id::QuestionTextId,
                                Id::QuestionImageNameId,
                                Id::QuestionImageId,
                                Id::QuestionImageRemoveId,
                                Id::QuestionSoundNameId,
                                Id::QuestionSpeakId,
                                Id::QuestionPlayId,
                                Id::QuestionSoundId,
                                Id::QuestionSoundRemoveId,
                                Id::QuestionUrlId,
                                Id::QuestionOpenUrlId,
                                Id::AnswerTextId,
                                Id::AnswerImageNameId,
                                Id::AnswerImageId,
                                Id::AnswerImageRemoveId,
                                Id::AnswerSoundNameId,
                                Id::AnswerSpeakId,
                                Id::AnswerPlayId,
                                Id::AnswerSoundId,
                                Id::AnswerSoundRemoveId,
                                Id::AnswerUrlId,
                                Id::AnswerOpenUrlId,
                                Id::SearchId,
                                Id::FindPreviousId,
                                Id::FindNextId,
                                Id::ListId,
                                Id::OpenStoredId,
                                Id::SaveNewId,
                                Id::SaveChangeId,
                                Id::UndoId,
                                Id::CancelChangeId,
                                Id::DeleteId,
                                Id::ChooseBookId,
                                Id::StatisticsId,
                                Id::ManageId,
                                Id::CloseId};
    // Controls that are disabled or hidden just now are left out. With only "a" typed, やり直し takes
    // part but saving a new question does not, as the answer is still empty.
    QList<int> expected;
    for (const int id : readingOrder) {
        if (at(id)->isEnabled() && at(id)->isVisible()) {
            expected << id;
        }
    }
    // The object name of a control is its id written as a number. The walk begins with the control
    // that has the focus and takes as many steps as there are expected controls, so it ends one
    // past the last.
    QList<int> walked{QApplication::focusWidget()->objectName().toInt()};
    for (int step = 0; step < expected.size(); ++step) {
        key(Qt::Key_Tab);
        walked << QApplication::focusWidget()->objectName().toInt();
    }
    // The extra step must lead back to the first control, which shows that the walk closes into a
    // ring.
    expected << expected.front();
    EXPECT_EQ(walked, expected);

    // A mnemonic presses its button: やり直し(&C) takes back what was typed.
    MessageBox::setNextAnswer(QMessageBox::Ok);
    key(Qt::Key_C, Qt::AltModifier);
    // Qt plays a button's mnemonic as a short animated click, so the result comes a moment later
    // and has to be waited for.
    EXPECT_TRUE(QTest::qWaitFor([&] { return fieldText(Id::QuestionTextId).isEmpty(); }));
}

TEST_F(QuestionEditorTest, ABookThatCannotBeWrittenIsNamedAsSuch)
{
    // The mount covers the data folder before the book is made, so the book lies on the file
    // system that is then turned read-only. The other way round, the mount would hide the book.
    ReadOnlyMount readOnly(data);
    if (!readOnly.mounted()) {
        GTEST_SKIP() << "no right to mount a read-only file system";
    }
    makeBook("読み取り専用", 1);
    ASSERT_TRUE(readOnly.makeReadOnly());
    openEditor(QStringLiteral("読み取り専用"));
    EXPECT_EQ(shownTexts(),
              QStringList{QStringLiteral("問題集【読み取り専用】は書き込みできないため、編集できません。")});
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("問題編集"));
    EXPECT_FALSE(enabled(Id::ListId));
    // The mount is a local and goes before the fixture's members do, so the editor is ended here
    // while the mount still stands.
    editor.reset();
}

TEST_F(QuestionEditorTest, AQuestionThatCannotBeReadIsNamedAndCanStillBeDeleted)
{
    const std::string path = makeBook("本", 3);
    changeQuestion(path, 1, [](EditQuestion& question) {
        question.questionSide.image = makeImage(8, 8);
        question.changeMask = 0xFF;
    });
    // The picture's format word names no format of ours: its segment is whole, its contents unreadable.
    const std::string images = path.substr(0, path.size() - 3) + "FIG";
    Bytes bytes = readFile(images);
    // The index gives the place in the picture file where the segment of question 2 starts; the
    // format word lies four bytes further on.
    bytes[readIndex(path)[1].questionImage + 4] = 9;
    writeFile(images, bytes);
    openEditor(QStringLiteral("本"));

    const QString offer = QStringLiteral("問題 2 は壊れているため開けません。\nこの問題を削除しますか？");
    openRow(1);
    EXPECT_EQ(shownTexts(), QStringList{offer});
    // No is the default, so the unanswered offer deletes nothing and the three rows stay.
    EXPECT_EQ(MessageBox::history().back().defaultButton, QMessageBox::No);
    EXPECT_EQ(rowCount(), 3);
    EXPECT_EQ(editor->mode(), Mode::Composing);

    MessageBox::setNextAnswer(QMessageBox::Yes);
    openRow(1);
    EXPECT_EQ(rowCount(), 2);
    closeEditor();
    // Question 3 has moved up into the place of the deleted one, index 1.
    EXPECT_EQ(textOf(readQuestion(path, 1).questionSide), Cp932::fromUtf8("問題3"));
}

TEST_F(QuestionEditorTest, SaveIsEnabledOnlyWhileBothTextsHoldSomething)
{
    makeBook("本", 2);
    openEditor(QStringLiteral("本"));
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("問題編集：本"));
    EXPECT_EQ(rowCount(), 2);
    EXPECT_TRUE(enabled(Id::ManageId));
    EXPECT_FALSE(enabled(Id::UndoId));

    retypeField(Id::QuestionTextId, QStringLiteral("りんご"));
    EXPECT_TRUE(enabled(Id::UndoId));
    EXPECT_FALSE(enabled(Id::SaveNewId));
    // A single blank counts as text: saving asks that neither field be empty, not that it hold
    // something visible.
    retypeField(Id::AnswerTextId, QStringLiteral(" "));
    EXPECT_TRUE(enabled(Id::SaveNewId));
    retypeField(Id::QuestionTextId, QString());
    EXPECT_FALSE(enabled(Id::SaveNewId));
    // The answer still holds its blank, so there is something to take back although saving is not
    // possible.
    EXPECT_TRUE(enabled(Id::UndoId));

    // The browser button follows the URL without its blanks.
    retypeField(Id::QuestionUrlId, QStringLiteral("  "));
    EXPECT_FALSE(enabled(Id::QuestionOpenUrlId));
    retypeField(Id::QuestionUrlId, QStringLiteral(" example.com "));
    EXPECT_TRUE(enabled(Id::QuestionOpenUrlId));
    // Enter in a one-line field presses no button: nothing closes the editor by accident.
    QTest::keyClick(at(Id::QuestionUrlId), Qt::Key_Return);
    EXPECT_TRUE(editor->isVisible());
}

TEST_F(QuestionEditorTest, ASavedQuestionIsAppendedAsTypedInCodePage932)
{
    const std::string book = makeBook("本", 2);
    setCounts(book, 1, 4, 7);
    openEditor(QStringLiteral("本"));
    // The columns are number, correct answers and times asked.
    EXPECT_EQ(row(1), (QStringList{"2", "4", "7"}));

    retypeField(Id::QuestionTextId, QStringLiteral("日本語～①\nｶﾀｶﾅ"));
    retypeField(Id::AnswerTextId, QStringLiteral("にほんご"));
    retypeField(Id::AnswerUrlId, QStringLiteral(" http://example.com/a "));
    click(at(Id::SaveNewId));
    EXPECT_TRUE(shownTexts().isEmpty());
    ASSERT_EQ(rowCount(), 3);
    // The new question goes to the end of the list and starts with both counts at zero.
    EXPECT_EQ(row(2), (QStringList{"3", "0", "0"}));
    // After a save the fields are emptied for the next question, and with them both buttons go
    // back to disabled.
    for (const int id : {Id::QuestionTextId, Id::AnswerTextId, Id::QuestionUrlId, Id::AnswerUrlId}) {
        EXPECT_TRUE(fieldText(id).isEmpty()) << id;
    }
    EXPECT_FALSE(enabled(Id::SaveNewId));
    EXPECT_FALSE(enabled(Id::UndoId));
    closeEditor();

    const Question saved = readQuestion(book, 2);
    // ～ is the wave dash of cp932 (0x8160), ① 0x8740, half-width katakana single bytes; lines end in CR LF.
    EXPECT_EQ(textOf(saved.questionSide), std::string("\x93\xFA\x96\x7B\x8C\xEA\x81\x60\x87\x40\r\n\xB6\xC0\xB6\xC5"));
    EXPECT_EQ(textOf(saved.answerSide), Cp932::fromUtf8("にほんご"));
    // An empty URL field stores no supple at all, rather than one with an empty address.
    EXPECT_FALSE(saved.questionSide.supple);
    ASSERT_TRUE(saved.answerSide.supple);
    // The blanks typed around the URL are gone from what is stored.
    EXPECT_EQ(saved.answerSide.supple->url(), "http://example.com/a");
}

TEST_F(QuestionEditorTest, ACharacterCodePage932CannotHoldIsRefusedByNameAndNothingIsSaved)
{
    const std::string book = makeBook("本", 1);
    // A copy of the text file from before, to show below that the refused save did not touch a
    // byte of it.
    const Bytes texts = readFile(book.substr(0, book.size() - 3) + "Q_A");
    openEditor(QStringLiteral("本"));
    // Both 🍎 and 𠮷 lie beyond U+FFFF and take two QChars each in a QString, so the message has to
    // name whole characters and not their halves.
    retypeField(Id::QuestionTextId, QStringLiteral("りんご🍎🍎"));
    retypeField(Id::AnswerTextId, QStringLiteral("apple𠮷"));
    click(at(Id::SaveNewId));
    ASSERT_EQ(MessageBox::history().size(), 1u);
    // Every character it cannot store, each once.
    EXPECT_EQ(MessageBox::history()[0].text,
              QStringLiteral("「🍎」(U+1F34E)、「𠮷」(U+20BB7) は問題集に保存できない文字です。"));
    EXPECT_EQ(MessageBox::history()[0].icon, QMessageBox::Warning);
    EXPECT_EQ(rowCount(), 1);
    // The typed text stays in the field, so that it can be corrected and saved again.
    EXPECT_EQ(fieldText(Id::QuestionTextId), QStringLiteral("りんご🍎🍎"));
    EXPECT_EQ(readFile(book.substr(0, book.size() - 3) + "Q_A"), texts);
}

// A URL the program will not open is saved after the tool's own warning, once, when it is typed anew.
TEST_F(QuestionEditorTest, AUrlThatWillNotOpenIsWarnedOfAndSaved)
{
    const std::string book = makeBook("本", 1);
    openEditor(QStringLiteral("本"));
    retypeField(Id::QuestionTextId, QStringLiteral("q"));
    retypeField(Id::AnswerTextId, QStringLiteral("a"));
    // The leading blank is typed on purpose: the warning quotes the URL without it, and it is
    // stored without it too.
    retypeField(Id::AnswerUrlId, QStringLiteral(" javascript:alert(1)"));
    click(at(Id::SaveNewId));
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("URL「javascript:alert(1)」は http でも https でもないため、"
                                                       "すみれ舎では開けません。保存はします。")});
    // The warning does not stop the save, which adds its row as usual.
    ASSERT_EQ(rowCount(), 2);
    closeEditor();
    ASSERT_TRUE(readQuestion(book, 1).answerSide.supple);
    EXPECT_EQ(readQuestion(book, 1).answerSide.supple->url(), "javascript:alert(1)");
}

TEST_F(QuestionEditorTest, AStoredQuestionOpensWithItsContentsAndNoFileNames)
{
    makeRichBook();
    openEditor(QStringLiteral("本"));
    openRow(1);
    ASSERT_EQ(editor->mode(), Mode::Changing);
    EXPECT_EQ(fieldText(Id::QuestionTextId), QStringLiteral("一行目\n二行目"));
    EXPECT_EQ(fieldText(Id::AnswerTextId), QStringLiteral("答え2"));
    EXPECT_EQ(fieldText(Id::QuestionUrlId), QStringLiteral("http://example.com/q"));
    EXPECT_TRUE(fieldText(Id::AnswerUrlId).isEmpty());
    // The name fields stay empty because the contents come from the book and not from a file
    // chosen just now.
    for (const int id :
         {Id::QuestionImageNameId, Id::AnswerImageNameId, Id::QuestionSoundNameId, Id::AnswerSoundNameId}) {
        EXPECT_TRUE(fieldText(id).isEmpty()) << id;
    }
    ASSERT_NE(at<ImageView>(Id::QuestionPreviewId)->image(), nullptr);
    // 40 is the width makeRichBook gave the picture, so the preview shows the stored one.
    EXPECT_EQ(at<ImageView>(Id::QuestionPreviewId)->image()->width(), 40);
    EXPECT_EQ(at<ImageView>(Id::AnswerPreviewId)->image(), nullptr);
    EXPECT_TRUE(enabled(Id::QuestionPlayId));
    EXPECT_FALSE(enabled(Id::AnswerPlayId));
    EXPECT_TRUE(enabled(Id::QuestionOpenUrlId));
    EXPECT_FALSE(enabled(Id::AnswerOpenUrlId));

    // The buttons of a stored question, and nothing counted as a change yet.
    EXPECT_FALSE(enabled(Id::ListId));
    EXPECT_FALSE(enabled(Id::ManageId));
    EXPECT_FALSE(enabled(Id::OpenStoredId));
    // The buttons for a new question give their place to those for a stored one.
    EXPECT_FALSE(shown(Id::SaveNewId));
    EXPECT_FALSE(shown(Id::UndoId));
    EXPECT_TRUE(shown(Id::SaveChangeId));
    EXPECT_FALSE(enabled(Id::SaveChangeId));
    EXPECT_TRUE(enabled(Id::CancelChangeId));
    EXPECT_TRUE(enabled(Id::DeleteId));
    // The first real difference from the stored question is what enables saving.
    retypeField(Id::AnswerTextId, QStringLiteral("答え二"));
    EXPECT_TRUE(enabled(Id::SaveChangeId));
}

// キャンセル (a stored question) and やり直し (a new one) ask what to do with changes, and do it.
TEST_F(QuestionEditorTest, LeavingChangedFieldsAsksAndDoesWhatTheAnswerSays)
{
    // One way of leaving changed fields. `stored` picks a question from the book over a new one,
    // and `bothTexts` says whether the answer is filled in, which decides the message. The last
    // two are the outcome: whether the fields still hold what was typed, and whether it reached
    // the book.
    struct Case {
        const char* name;
        bool stored;
        bool bothTexts;
        QMessageBox::StandardButton answer;
        QString asked;
        bool fieldsKept;
        bool saved;
    };
    const Case cases[] = {
        {"stored, Yes", true, true, QMessageBox::Yes, kUnsaved, false, true},
        {"stored, No", true, true, QMessageBox::No, kUnsaved, false, false},
        {"stored, Cancel", true, true, QMessageBox::Cancel, kUnsaved, true, false},
        {"stored, text emptied, OK", true, false, QMessageBox::Ok, kDiscard, false, false},
        {"stored, text emptied, Cancel", true, false, QMessageBox::Cancel, kDiscard, true, false},
        {"new, Yes", false, true, QMessageBox::Yes, kUnsaved, false, true},
        {"new, No", false, true, QMessageBox::No, kUnsaved, false, false},
        {"new, Cancel", false, true, QMessageBox::Cancel, kUnsaved, true, false},
        {"new, one text, OK", false, false, QMessageBox::Ok, kDiscard, false, false},
        {"new, one text, Cancel", false, false, QMessageBox::Cancel, kDiscard, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has a book of its own, named after it, so what one case saves cannot show up
        // in another.
        const std::string book = makeBook(c.name, 2);
        openEditor(QString::fromUtf8(c.name));
        MessageBox::clearHistory();
        if (c.stored) {
            openRow(0);
        }
        // The question text is changed in each case, so there is something to lose whatever
        // becomes of the answer.
        retypeField(Id::QuestionTextId, QStringLiteral("変えた"));
        retypeField(Id::AnswerTextId, c.bothTexts ? QStringLiteral("答え") : QString());
        MessageBox::setNextAnswer(c.answer);
        click(at(c.stored ? Id::CancelChangeId : Id::UndoId));

        ASSERT_EQ(shownTexts(), QStringList{c.asked});
        EXPECT_EQ(MessageBox::history()[0].icon, QMessageBox::Question);
        // Cancel is the default for both messages, the choice that loses nothing.
        EXPECT_EQ(MessageBox::history()[0].defaultButton, QMessageBox::Cancel);
        EXPECT_EQ(fieldText(Id::QuestionTextId).isEmpty(), !c.fieldsKept);
        // Staying in Changing takes both a stored question and a Cancel; the other outcomes end in
        // Composing.
        EXPECT_EQ(editor->mode(), c.stored && c.fieldsKept ? Mode::Changing : Mode::Composing);
        if (c.fieldsKept) {
            continue;
        }
        closeEditor();
        editor.reset();
        // A new question answered with Yes makes three; in the other cases the book keeps its two.
        const int expectedCount = !c.stored && c.saved ? 3 : 2;
        EXPECT_EQ(readIndex(book).size(), static_cast<std::size_t>(expectedCount));
        // Reads the place where the change would be: index 0 for a stored question, the last one
        // for a new one. For "new, No" that is index 1, still 問題2, so the comparison gives false
        // and agrees with `saved`.
        EXPECT_EQ(textOf(readQuestion(book, c.stored ? 0 : expectedCount - 1).questionSide) ==
                      Cp932::fromUtf8("変えた"),
                  c.saved);
    }
}

TEST_F(QuestionEditorTest, LeavingAnUnchangedStoredQuestionAsksNothing)
{
    makeBook("本", 2);
    openEditor(QStringLiteral("本"));
    // Enter on a row opens it, as 問題編集 does.
    auto* list = at<QTreeView>(Id::ListId);
    // Makes question 2 the current row, as Return opens the row the list stands on.
    list->setCurrentIndex(list->model()->index(1, 0));
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_EQ(editor->mode(), Mode::Changing);
    EXPECT_EQ(fieldText(Id::QuestionTextId), QStringLiteral("問題2"));
    click(at(Id::CancelChangeId));
    EXPECT_EQ(editor->mode(), Mode::Composing);
    EXPECT_TRUE(shownTexts().isEmpty());
    EXPECT_TRUE(fieldText(Id::QuestionTextId).isEmpty());
    EXPECT_TRUE(enabled(Id::ListId));
    // Back in composing, やり直し is shown again but has nothing to take back.
    EXPECT_TRUE(shown(Id::UndoId));
    EXPECT_FALSE(enabled(Id::UndoId));
}

TEST_F(QuestionEditorTest, DeleteTakesTheQuestionAtOnceAndLaterOnesMoveUp)
{
    const std::string book = makeBook("本", 3);
    // The counts mark question 3, so that it can be followed when the ones before it go.
    setCounts(book, 2, 5, 6);
    openEditor(QStringLiteral("本"));
    openRow(0);
    click(at(Id::DeleteId));
    // An unchanged question is deleted without being asked about.
    EXPECT_TRUE(shownTexts().isEmpty());
    EXPECT_EQ(editor->mode(), Mode::Composing);
    ASSERT_EQ(rowCount(), 2);
    // The former question 3 is now number 2 and has brought its counts along.
    EXPECT_EQ(row(1), (QStringList{"2", "5", "6"}));

    // Changed and answered Yes: the change is saved, then the question deleted as asked.
    openRow(1);
    retypeField(Id::AnswerTextId, QStringLiteral("変えた"));
    MessageBox::setNextAnswer(QMessageBox::Yes);
    click(at(Id::DeleteId));
    // Yes answers the question about the changes, and no second one follows for the deletion
    // itself.
    EXPECT_EQ(shownTexts(), QStringList{kUnsaved});
    EXPECT_EQ(rowCount(), 1);
    closeEditor();
    editor.reset();
    ASSERT_EQ(readIndex(book).size(), 1u);
    // Questions 1 and 3 are gone, so question 2 is what remains, now at index 0.
    EXPECT_EQ(textOf(readQuestion(book, 0).questionSide), Cp932::fromUtf8("問題2"));
}

TEST_F(QuestionEditorTest, OnlyTheContentsChangedAreWrittenQuestionByQuestion)
{
    const std::string book = makeRichBook();
    const std::string stem = book.substr(0, book.size() - 3);
    // Copies of the text and sound files, against which the files are compared after each save.
    const Bytes texts = readFile(stem + "Q_A");
    const Bytes sounds = readFile(stem + "SND");
    // A PNG under a JPEG's name: the first bytes tell the format.
    const std::string picture = dir.file("new.jpg");
    {
        // The inner block ends the writer's life before the editor comes to read the picture.
        FileWriter out;
        out.Open(picture);
        makeImage(64, 48)->Save(Image::kFormatPng, out);
    }
    openEditor(QStringLiteral("本"));
    openRow(1);
    FileDialog::setNextFileName(QString::fromStdString(picture));
    click(at(Id::QuestionImageId));
    EXPECT_EQ(FileDialog::lastTitle(), QStringLiteral("画像データ読み込み"));
    EXPECT_TRUE(FileDialog::lastFilter().startsWith(QStringLiteral("画像ファイル|*.BMP;*.PNG;*.JPG;*.JPEG;*.GIF")));
    EXPECT_EQ(fieldText(Id::QuestionImageNameId), QString::fromStdString(picture));
    EXPECT_EQ(at<ImageView>(Id::QuestionPreviewId)->image()->width(), 64);
    EXPECT_TRUE(enabled(Id::SaveChangeId));
    click(at(Id::SaveChangeId));
    EXPECT_TRUE(shownTexts().isEmpty());
    // A new picture must leave the text and sound files byte for byte as they were.
    EXPECT_EQ(readFile(stem + "Q_A"), texts);
    EXPECT_EQ(readFile(stem + "SND"), sounds);
    // Taken after the first save, since that one did change the picture file; the next save must
    // not.
    const Bytes images = readFile(stem + "FIG");

    openRow(2);
    retypeField(Id::QuestionTextId, QStringLiteral("問題三"));
    click(at(Id::SaveChangeId));
    EXPECT_NE(readFile(stem + "Q_A"), texts);
    EXPECT_EQ(readFile(stem + "FIG"), images);
    EXPECT_EQ(readFile(stem + "SND"), sounds);
    closeEditor();
    editor.reset();

    const Question second = readQuestion(book, 1);
    // Both saves are checked together: question 2 has the new picture and its old text and URL,
    // question 3 its new text.
    EXPECT_EQ(second.questionSide.image->width(), 64);
    EXPECT_EQ(textOf(second.questionSide), Cp932::fromUtf8("一行目\r\n二行目"));
    EXPECT_EQ(second.questionSide.supple->url(), "http://example.com/q");
    EXPECT_EQ(textOf(readQuestion(book, 2).questionSide), Cp932::fromUtf8("問題三"));
}

TEST_F(QuestionEditorTest, ASoundOfAnotherFormatIsRefusedAndTheOldOneKept)
{
    makeRichBook();
    const std::string notWav = dir.file("voice.mp3");
    // The bytes come from makeWav and the name alone says mp3, so here the extension decides,
    // unlike with pictures.
    writeFile(notWav, makeWav(WavFormat{}, 100));
    openEditor(QStringLiteral("本"));
    openRow(1);
    FileDialog::setNextFileName(QString::fromStdString(notWav));
    click(at(Id::QuestionSoundId));
    EXPECT_EQ(FileDialog::lastTitle(), QStringLiteral("音声データ読み込み"));
    EXPECT_EQ(FileDialog::lastFilter(),
              QStringLiteral("音声ファイル|*.WAV|WAVファイル(*.WAV)|*.WAV|全てのファイル(*.*)|*.*||"));
    EXPECT_EQ(shownTexts(), QStringList{QString::fromUtf8(Sound::Error(Sound::UnknownFormat).message)});
    EXPECT_TRUE(fieldText(Id::QuestionSoundNameId).isEmpty());
    // The refusal changes nothing: the stored sound can still be played, and there is no change to
    // save.
    EXPECT_TRUE(enabled(Id::QuestionPlayId));
    EXPECT_FALSE(enabled(Id::SaveChangeId));
}

TEST_F(QuestionEditorTest, TheTextAsTypedReadOutBecomesTheSidesRecording)
{
    // Lives through the whole test, so the editor's reading and the Speaker called at the end for
    // comparison work with the same voices.
    ToneSpeech voices;
    const std::string book = makeRichBook();
    openEditor(QStringLiteral("本"));
    openRow(1);
    retypeField(Id::AnswerTextId, QStringLiteral("apple りんご"));
    click(at(Id::AnswerSpeakId));
    EXPECT_TRUE(shownTexts().isEmpty());
    // There is no file behind this recording, so the name field shows a note instead of a path.
    EXPECT_EQ(fieldText(Id::AnswerSoundNameId), QStringLiteral("(読み上げ)"));
    EXPECT_TRUE(enabled(Id::AnswerPlayId));
    EXPECT_TRUE(enabled(Id::SaveChangeId));

    // Nothing to say is told, and the recording already there stays.
    retypeField(Id::QuestionTextId, QStringLiteral("！？"));
    click(at(Id::QuestionSpeakId));
    EXPECT_EQ(shownTexts(), QStringList{QString::fromUtf8(Speaker::Error(Speaker::NothingToSay).message)});
    click(at(Id::SaveChangeId));
    closeEditor();
    editor.reset();

    const Question saved = readQuestion(book, 1);
    // Speaks the typed text once more, in code page 932, and expects the stored recording to match
    // it byte for byte.
    const Sound expected = Speaker().speak(Cp932::fromUtf8("apple りんご"));
    ASSERT_TRUE(saved.answerSide.hasSound());
    EXPECT_EQ(
        Bytes(saved.answerSide.sound->buffer(), saved.answerSide.sound->buffer() + saved.answerSide.sound->size()),
        Bytes(expected.buffer(), expected.buffer() + expected.size()));
    // The question side keeps the recording from makeRichBook, though its text was changed and
    // saved.
    EXPECT_EQ(saved.questionSide.sound->size(), makeSound(100)->size());
}

TEST_F(QuestionEditorTest, AFileThatCannotBeLoadedIsToldInTheEditorsOwnWords)
{
    makeRichBook();
    writeFile(dir.file("notes.png"), "not a picture");
    const std::string large = dir.file("long.wav");
    writeFile(large, makeWav(WavFormat{}, 100));
    // Stretches the file to 134,217,729 bytes, one more than 128 MiB, without having to write
    // them; the editor is expected to answer with LoadFailed.
    std::filesystem::resize_file(large, (std::uintmax_t{128} << 20) + 1);
    const struct {
        std::string file;
        int button;
        const char* message;
    } cases[] = {
        {dir.file("missing.png"), Id::QuestionImageId, DataStream::Error(DataStream::OpenFailed).message},
        {dir.file("notes.png"), Id::QuestionImageId, Image::Error(Image::UnknownFormat).message},
        {large, Id::QuestionSoundId, Sound::Error(Sound::LoadFailed).message},
    };
    openEditor(QStringLiteral("本"));
    openRow(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        FileDialog::setNextFileName(QString::fromStdString(c.file));
        // The messages of the earlier cases stay in the history, so each case must add exactly one
        // to the number found here.
        const qsizetype before = shownTexts().size();
        click(at(c.button));
        ASSERT_EQ(shownTexts().size(), before + 1);
        EXPECT_EQ(shownTexts().last(), QString::fromUtf8(c.message));
        // A file that failed to load does not count as a change.
        EXPECT_FALSE(enabled(Id::SaveChangeId));
    }
}

TEST_F(QuestionEditorTest, RemovingAPictureAsksFirstAndEmptiesThePreview)
{
    makeRichBook();
    openEditor(QStringLiteral("本"));
    openRow(1);
    click(at(Id::QuestionImageRemoveId)); // answered with the default, Cancel
    EXPECT_NE(at<ImageView>(Id::QuestionPreviewId)->image(), nullptr);
    MessageBox::setNextAnswer(QMessageBox::Ok);
    click(at(Id::QuestionImageRemoveId));
    // Both clicks asked the same; the first was answered with Cancel and left the picture in
    // place.
    EXPECT_EQ(shownTexts(), (QStringList{"画像の登録を解除します。", "画像の登録を解除します。"}));
    EXPECT_EQ(at<ImageView>(Id::QuestionPreviewId)->image(), nullptr);
    EXPECT_TRUE(enabled(Id::SaveChangeId));
    click(at(Id::AnswerImageRemoveId)); // the answer side has no picture: nothing to ask
    EXPECT_EQ(MessageBox::history().size(), 2u);
}

// A change or deletion that fails part-way leaves the files out of step with the index: the editor closes, naming
// the file and the reason as the tool does (see the tool's full-disk test).
TEST_F(QuestionEditorTest, AFailedChangeOrDeletionClosesTheEditor)
{
    for (const bool deleting : {false, true}) {
        SCOPED_TRACE(deleting ? "delete" : "change");
        const std::string book = makeRichBook();
        openEditor(QStringLiteral("本"));
        openRow(1);
        if (!deleting) {
            // Saving needs a change to be enabled. A deletion is left unchanged, because it would
            // otherwise ask about the changes first.
            retypeField(Id::AnswerTextId, QStringLiteral("変えた"));
        }
        MessageBox::clearHistory();
        // Set directly before the click and taken back directly after it, so that the fault meets
        // the save or the deletion and not the opening of the book or the clean-up.
        FileFaults::failCall(1, ENOSPC);
        click(at(deleting ? Id::DeleteId : Id::SaveChangeId));
        FileFaults::reset();
        const std::string what = deleting ? "問題の削除に失敗しました" : "問題の変更に失敗しました";
        // The message names the first companion file, the one at which the operation failed, and
        // gives the reason in words.
        EXPECT_EQ(shownTexts(), QStringList{QString::fromStdString(what + " (" + companionPaths(book)[0] +
                                                                   ": ディスクに空きがありません)。")});
        EXPECT_FALSE(editor->isVisible());
        EXPECT_FALSE(editor->book().isOpen());
        // The editor goes before the folder is emptied, and the second round starts with a fresh
        // one in which the book can be made again.
        editor.reset();
        std::filesystem::remove_all(data);
        std::filesystem::create_directory(data);
    }
}

// A book whose index no longer matches its data files refuses a change before writing anything: the fault,
// in the words of the book's check, comes before the refusal, and the editor closes.
TEST_F(QuestionEditorTest, AChangeToADamagedBookNamesTheFaultBeforeTheRefusal)
{
    const std::string book = makeBook("本", 2);
    std::vector<IndexRecord> records = readIndex(book);
    // Question 2 now points to the same supple entry as question 1, which no longer fits the data
    // files.
    records[1].answerSupple = records[0].answerSupple;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(records.data());
    // Writes the records as they lie in memory, which works as long as an IndexRecord in memory is
    // laid out like its kSize bytes in the file.
    writeFile(book, Bytes(bytes, bytes + records.size() * IndexRecord::kSize));
    openEditor(QStringLiteral("本"));
    // The book and the question still open without trouble; the mismatch comes up when the change
    // is saved.
    openRow(1);
    retypeField(Id::AnswerTextId, QStringLiteral("変えた"));
    MessageBox::clearHistory();
    click(at(Id::SaveChangeId));
    const auto& shown = MessageBox::history();
    // Two messages in a fixed order: first the warning that names the index file and question 2,
    // then the refusal of the change.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_TRUE(shown[0].text.startsWith(QString::fromStdString(book + ": 問題番号2の問題: ")))
        << shown[0].text.toStdString();
    EXPECT_EQ(shown[0].icon, QMessageBox::Warning);
    // The refusal names the data file and the fault instead of ending with 致命的なエラーです。
    EXPECT_TRUE(shown[1].text.startsWith(QStringLiteral("問題の変更に失敗しました (") +
                                         QString::fromStdString(companionPaths(book)[3] + ": 問題番号2の問題: ")))
        << shown[1].text.toStdString();
    EXPECT_FALSE(editor->isVisible());
}

TEST_F(QuestionEditorTest, EscLeavesAStoredQuestionButClosesWhileComposing)
{
    makeBook("本", 1);
    openEditor(QStringLiteral("本"));
    openRow(0);
    // The question is unchanged, so the first Esc returns to composing without asking; the second
    // finds nothing open and closes the editor and its book.
    QTest::keyClick(editor.get(), Qt::Key_Escape);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->mode(), Mode::Composing);
    QTest::keyClick(editor.get(), Qt::Key_Escape);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_FALSE(editor->book().isOpen());
}

TEST_F(QuestionEditorTest, ClosingWithUnsavedChangesAndCancelKeepsThem)
{
    makeBook("本", 1);
    openEditor(QStringLiteral("本"));
    retypeField(Id::QuestionTextId, QStringLiteral("問"));
    retypeField(Id::AnswerTextId, QStringLiteral("答"));
    // Both texts are filled in, so closing asks kUnsaved, and Cancel has to stop the closing
    // itself.
    MessageBox::setNextAnswer(QMessageBox::Cancel);
    click(at(Id::CloseId));
    EXPECT_EQ(shownTexts(), QStringList{kUnsaved});
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(fieldText(Id::QuestionTextId), QStringLiteral("問"));
    // The editor goes on as before, with both texts in place and ready to be saved.
    EXPECT_TRUE(enabled(Id::SaveNewId));
}

} // namespace
} // namespace sumire::test
