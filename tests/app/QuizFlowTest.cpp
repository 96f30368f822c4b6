// The main window driven as a learner drives it: choose a book, a range, check each answer and mark it,
// by clicks and by keys, until the book runs out of questions; and the program's start and end.
#include "app/AnswerBar.h"
#include "app/Application.h"
#include "app/FaceButton.h"
#include "app/MainFrame.h"
#include "app/QuizPanel.h"
#include "app/StatusLine.h"
#include "book/CompanionPaths.h"
#include "book/EditBook.h"
#include "content/Cp932.h"
#include "dialogs/BookSelectDialog.h"
#include "dialogs/ConditionDialog.h"
#include "dialogs/QuestionEditor.h"
#include "dialogs/RangeDialog.h"
#include "learning/LearningRecord.h"
#include "learning/LocalDay.h"
#include "learning/QuestionDigest.h"
#include "learning/ReviewScheduler.h"
#include "library/Library.h"
#include "library/Preferences.h"
#include "library/ProgramFolder.h"
#include "platform/posix/File.h"
#include "platform/qt/MessageBox.h"
#include "statistics/StatisticsWindow.h"
#include "support/Contents.h"
#include "support/IndexFile.h"
#include "support/ReadOnlyMount.h"
#include "support/RecordingDesktop.h"
#include "support/TempDir.h"
#include "support/ToneSpeech.h"
#include "windowsupport/Controls.h"
#include "windowsupport/LibraryFixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <chrono>
#include <sys/stat.h>
#include <unistd.h>

namespace sumire::test {
namespace {

// Gives the texts in the order shown. Comparing the whole list proves that a message came and that
// no other came with it.
QStringList shownTexts()
{
    QStringList texts;
    for (const MessageBox::Shown& shown : MessageBox::history()) {
        texts << shown.text;
    }
    return texts;
}

// A program folder with DATA and books made through the core, and the main window over it.
class QuizFlowTest : public ::testing::Test, protected LibraryFixture {
protected:
    // The history belongs to the MessageBox class and outlives a test, so messages of an earlier
    // one would be counted here.
    QuizFlowTest() { MessageBox::clearHistory(); }

    // Starts the main window; its book selection, posted at construction, is answered by choosing `book`.
    void startWith(const QString& book, bool counting = true, bool withRange = true)
    {
        // The answer must be waiting before the window exists, as the selection opens as soon as
        // the event loop turns.
        chooseNext(book, counting, withRange);
        frame = std::make_unique<MainFrame>(settings, data, QString::fromStdString(dir.path()), "sumire");
        frame->show();
        // A message ends the wait as well, so that a book which is refused or damaged does not
        // hold the test until the time runs out. Such a test then looks at the history itself.
        ASSERT_TRUE(QTest::qWaitFor([&] { return frame->book().isOpen() || !MessageBox::history().empty(); }));
    }

    // Answers the next book selection with `book` (nothing cancels) and the range dialog that follows, when
    // one does.
    void chooseNext(const QString& book, bool counting = true, bool withRange = true)
    {
        onNextModal([book, counting, withRange](QWidget* dialog) {
            // An empty name takes this way out, and no range dialog is prepared for it.
            if (!selectInBookSelection(dialog, book)) {
                return;
            }
            // Prepared before OK is clicked, since the range dialog opens as a result of that
            // click. withRange is false for a book refused before a range is asked, such as an
            // empty one.
            if (withRange) {
                onNextModal([counting](QWidget* range) {
                    control<QCheckBox>(range, RangeDialog::CountingId)->setChecked(counting);
                    click(control(range, RangeDialog::DecideId));
                });
            }
            click(control(dialog, BookSelectDialog::OkId));
        });
    }

    // The bar's clicks are handled from the event queue, so the queue is worked through before the
    // caller looks at the result.
    void press(int buttonId)
    {
        click(frame->answerBar().button(static_cast<AnswerBar::ControlId>(buttonId)));
        QCoreApplication::processEvents();
    }

    // Reads the upper panel, which holds the side being asked: in reverse this is the book's
    // answer side.
    QString questionText() const
    {
        return control<QPlainTextEdit>(&frame->questionPanel(), QuizPanel::TextId)->toPlainText();
    }

    // Declared before the window that is built with it, so that it is still there while the window
    // is destroyed.
    Settings settings;
    std::unique_ptr<MainFrame> frame;
};

// Three questions, each marked right at once, make the shortest complete quiz. The third mark ends
// it, and the counts are then read from the file while the window is still up, since the book is
// already closed.
TEST_F(QuizFlowTest, AWholeQuizCountsEveryAnswerAndEndsWhenAllAreRight)
{
    const std::string book = makeBook("英単語", 3);
    startWith(QStringLiteral("英単語"));
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("すみれ舎：英単語"));
    EXPECT_TRUE(frame->answerPanel().isHidden());

    QStringList asked;
    for (int i = 0; i < 3; ++i) {
        asked << questionText();
        press(AnswerBar::AnswerCheckId);
        ASSERT_TRUE(frame->answerShown());
        EXPECT_TRUE(frame->answerPanel().isVisible());
        press(AnswerBar::RightId);
    }
    // The order in which questions are asked is not tested here, only that each came exactly once.
    asked.sort();
    EXPECT_EQ(asked, (QStringList{"問題1", "問題2", "問題3"}));
    // The end is told as the session's summary, in an information box.
    ASSERT_EQ(MessageBox::history().size(), 1u);
    EXPECT_EQ(MessageBox::history()[0].icon, QMessageBox::Information);
    // Only the start of the text is compared, because the time that follows differs from run to
    // run.
    EXPECT_TRUE(MessageBox::history()[0].text.startsWith(QString::fromUtf8(Book::Error(Book::AllAsked).message) +
                                                         QStringLiteral("\n解答 3 問、正解 3 問 (正解率 100%)\n時間 ")))
        << MessageBox::history()[0].text.toStdString();
    EXPECT_FALSE(frame->book().isOpen());
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("すみれ舎"));
    EXPECT_FALSE(frame->questionPanel().isEnabled());
    for (const IndexRecord& record : readIndex(book)) {
        EXPECT_EQ(record.askedCount, 1u);
        EXPECT_EQ(record.rightCount, 1u);
    }
}

// A second click that reaches the queue before the first one is handled, as a quick double click does,
// counts nothing more: never an answer checked twice, nor the next question marked right unseen.
TEST_F(QuizFlowTest, AClickQueuedBehindAnotherCountsNothingMore)
{
    const std::string book = makeBook("英単語", 3);
    startWith(QStringLiteral("英単語"));
    // Calls click twice without letting events run in between, which press would do; this is what
    // puts the second click into the queue behind the first.
    const auto doubleClick = [this](int buttonId) {
        FaceButton* button = frame->answerBar().button(static_cast<AnswerBar::ControlId>(buttonId));
        button->click();
        button->click();
        QCoreApplication::processEvents();
    };
    doubleClick(AnswerBar::AnswerCheckId);
    ASSERT_TRUE(frame->answerShown());
    // If the second click counted, it would act on the question that follows, whose answer has not
    // been shown.
    doubleClick(AnswerBar::RightId);
    EXPECT_FALSE(frame->answerShown());
    // Destroying the window closes its book, which writes the counts to the file that countTotals
    // reads.
    frame.reset();

    const CountTotals totals = countTotals(book);
    EXPECT_EQ(totals.asked, 1u);
    EXPECT_EQ(totals.right, 1u);
}

// Compares the book file byte for byte after one wrong and one right mark, so a change to either
// count, or to anything else in that file, would show.
TEST_F(QuizFlowTest, WithCountingOffTheBookIsLeftAsItWas)
{
    const std::string book = makeBook("英単語", 2);
    const Bytes before = readFile(book);
    startWith(QStringLiteral("英単語"), false);
    press(AnswerBar::AnswerCheckId);
    press(AnswerBar::WrongId);
    press(AnswerBar::AnswerCheckId);
    press(AnswerBar::RightId);
    frame.reset();
    EXPECT_EQ(readFile(book), before);
}

// Goes through two questions by four different keys: Space and Return check the answer, the right
// arrow marks wrong and 1 marks right. The totals must then be two asked and one right, which also
// proves that the early 2 counted nothing.
TEST_F(QuizFlowTest, KeysPressTheButtonsThatAreShown)
{
    const std::string book = makeBook("英単語", 2);
    startWith(QStringLiteral("英単語"));
    QApplication::setActiveWindow(frame.get());

    QTest::keyClick(frame.get(), Qt::Key_2); // wrong is not shown yet: nothing happens
    QCoreApplication::processEvents();
    EXPECT_FALSE(frame->answerShown());
    QTest::keyClick(frame.get(), Qt::Key_Space);
    QCoreApplication::processEvents();
    EXPECT_TRUE(frame->answerShown());
    QTest::keyClick(frame.get(), Qt::Key_Right); // wrong: asked, not right
    QCoreApplication::processEvents();
    EXPECT_FALSE(frame->answerShown());
    QTest::keyClick(frame.get(), Qt::Key_Return);
    QCoreApplication::processEvents();
    QTest::keyClick(frame.get(), Qt::Key_1);
    QCoreApplication::processEvents();
    frame.reset();

    const CountTotals totals = countTotals(book);
    EXPECT_EQ(totals.asked, 2u);
    EXPECT_EQ(totals.right, 1u);
}

// Each panel's buttons act on the side it shows: a question side of text alone has nothing to play or open,
// the answer side its own sound and URL.
// The direction and the speech as the settings sheet leaves them in our preferences file before the program
// starts.
void choosePreferences(const std::string& programFolder, QuizDirection direction, bool speaks = true)
{
    // Written to the same folder the window is given, so this has to run before startWith makes
    // the window.
    Preferences preferences(programFolder + "/" + Preferences::kFileName);
    preferences.setDirection(direction);
    preferences.setSpeaks(speaks);
    ASSERT_TRUE(preferences.save());
}

TEST_F(QuizFlowTest, SideButtonsPlayAndOpenTheirOwnSideOrSayItHasNone)
{
    RecordingDesktop desktop;
    const std::string path = library.createBook(data, "音声");
    {
        // The book lives in a block of its own, so it is closed again before the main window opens
        // the same file.
        EditBook book{NoticeSink::unheard()};
        book.open(path);
        Question question;
        question.questionSide.text = makeText(Cp932::fromUtf8("犬"));
        question.answerSide.sound = makeSound(150);
        question.answerSide.supple = makeSupple("http://a.example/");
        book.add(question);
    }
    // Speech is off because a side with text would otherwise be read aloud, and the message about
    // the missing sound would not come.
    choosePreferences(dir.path(), QuizDirection::Forward, false);
    startWith(QStringLiteral("音声"));
    const auto clickOn = [](QuizPanel& panel, int id) {
        control<QPushButton>(&panel, id)->click();
        QCoreApplication::processEvents();
    };
    // The question side has neither sound nor URL, so the two clicks give two messages, in the
    // order of the clicks.
    clickOn(frame->questionPanel(), QuizPanel::SoundId);
    clickOn(frame->questionPanel(), QuizPanel::UrlId);
    EXPECT_EQ(shownTexts(),
              (QStringList{QStringLiteral("音声データがありません"), QStringLiteral("URLが指定されていません")}));
    EXPECT_EQ(MessageBox::history()[1].icon, QMessageBox::Warning);

    press(AnswerBar::AnswerCheckId);
    clickOn(frame->answerPanel(), QuizPanel::SoundId);
    clickOn(frame->answerPanel(), QuizPanel::UrlId);
    // The recording keeps the size of each sound played, and that is compared with the size of the
    // answer side's own sound.
    EXPECT_EQ(desktop.played, std::vector<std::uint32_t>{frame->book().current().answerSide.sound->size()});
    EXPECT_EQ(desktop.opened, std::vector<std::string>{"http://a.example/"});
    // Still the two messages from the question side; the answer side, which has both, adds none.
    EXPECT_EQ(MessageBox::history().size(), 2u);
}

// The caption tells which side of the question a panel is showing, which in reverse differs from
// the panel's place.
QString caption(QuizPanel& panel)
{
    return control<QLabel>(&panel, QuizPanel::CaptionId)->text();
}

// The book has texts and no sounds at all, so whatever is played can only come from speech.
TEST_F(QuizFlowTest, WithSpeechOnASideWithOnlyATextHasASoundButtonAndRReadsItOut)
{
    RecordingDesktop desktop;
    ToneSpeech voices;
    const std::string path = library.createBook(data, "読み上げ");
    {
        EditBook book{NoticeSink::unheard()};
        book.open(path);
        Question question;
        question.questionSide.text = makeText("dog");
        question.answerSide.text = makeText(Cp932::fromUtf8("犬"));
        book.add(question);
    }
    startWith(QStringLiteral("読み上げ"));
    EXPECT_TRUE(control<QPushButton>(&frame->questionPanel(), QuizPanel::SoundId)->isVisible());
    QApplication::setActiveWindow(frame.get());
    QTest::keyClick(frame.get(), Qt::Key_R);
    QCoreApplication::processEvents();
    // The expected size comes from speaking the same word here, with the same test voices. The
    // answer's text is not shown yet and must not be read.
    EXPECT_EQ(desktop.played, std::vector<std::uint32_t>{Speaker().speak("dog").size()});
    EXPECT_TRUE(shownTexts().isEmpty());
}

TEST_F(QuizFlowTest, InReverseTheAnswerSideIsAskedAboveWithItsOwnCaptionAndButtons)
{
    RecordingDesktop desktop;
    choosePreferences(dir.path(), QuizDirection::Reverse);
    const std::string path = library.createBook(data, "音声");
    {
        EditBook book{NoticeSink::unheard()};
        book.open(path);
        Question question;
        question.questionSide.text = makeText(Cp932::fromUtf8("犬"));
        // The two sounds differ in length, 90 against 150, so the size played tells which side it
        // came from.
        question.questionSide.sound = makeSound(90);
        question.answerSide.text = makeText(Cp932::fromUtf8("dog"));
        question.answerSide.sound = makeSound(150);
        question.answerSide.supple = makeSupple("http://a.example/");
        book.add(question);
    }
    startWith(QStringLiteral("音声"));
    EXPECT_EQ(caption(frame->questionPanel()), QStringLiteral("答え"));
    EXPECT_EQ(questionText(), QStringLiteral("dog"));
    EXPECT_TRUE(frame->answerPanel().isHidden());
    control<QPushButton>(&frame->questionPanel(), QuizPanel::SoundId)->click();
    control<QPushButton>(&frame->questionPanel(), QuizPanel::UrlId)->click();
    QCoreApplication::processEvents();
    // Both buttons are in the upper panel and yet give the answer side's sound and URL: the
    // buttons follow the side shown, not the position of the panel.
    EXPECT_EQ(desktop.played, std::vector<std::uint32_t>{frame->book().current().answerSide.sound->size()});
    EXPECT_EQ(desktop.opened, std::vector<std::string>{"http://a.example/"});

    press(AnswerBar::AnswerCheckId);
    EXPECT_EQ(caption(frame->answerPanel()), QStringLiteral("問題"));
    EXPECT_EQ(control<QPlainTextEdit>(&frame->answerPanel(), QuizPanel::TextId)->toPlainText(), QStringLiteral("犬"));
    // R plays the side shown last, now the question side below.
    QApplication::setActiveWindow(frame.get());
    QTest::keyClick(frame.get(), Qt::Key_R);
    QCoreApplication::processEvents();
    // The recording grows through the test, so the first entry is the click from before and the
    // second is the R just pressed.
    EXPECT_EQ(desktop.played, (std::vector<std::uint32_t>{frame->book().current().answerSide.sound->size(),
                                                          frame->book().current().questionSide.sound->size()}));
    EXPECT_TRUE(shownTexts().isEmpty());
}

// Marks one answer wrong and the next right, then checks the same two marks in both places they
// are kept: the counts in the book's index and the answers in the learning record.
TEST_F(QuizFlowTest, EveryCountedMarkIsRecordedWithItsDirectionAndTheBooksOnePairOfCounts)
{
    const std::string book = makeBook("英単語", 2);
    choosePreferences(dir.path(), QuizDirection::Reverse);
    startWith(QStringLiteral("英単語"));
    // Each question asked shows 答えN above, which names question N.
    std::vector<std::int32_t> asked;
    for (const int mark : {AnswerBar::WrongId, AnswerBar::RightId}) {
        // Dropping the two characters of 答え leaves the number, and the index counts from 0: 答え2
        // gives 2 and so index 1.
        asked.push_back(questionText().mid(2).toInt() - 1);
        press(AnswerBar::AnswerCheckId);
        press(mark);
    }
    frame.reset();

    const std::vector<IndexRecord> counts = readIndex(book);
    // Added up over both questions, so the check holds whichever was asked first.
    EXPECT_EQ(counts[0].askedCount + counts[1].askedCount, 2u);
    EXPECT_EQ(counts[static_cast<std::size_t>(asked[1])].rightCount, 1u);
    LearningRecord record(ProgramFolder::holding(data).recordFile());
    std::vector<RecordedAnswer> answers;
    record.forEachAnswer("英単語.IDX", [&](const RecordedAnswer& answer) { answers.push_back(answer); });
    ASSERT_EQ(answers.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const std::string number = std::to_string(asked[i] + 1);
        EXPECT_EQ(answers[i].index, asked[i]);
        // The digest is taken over the question text and then the answer text, as encoded in the
        // book. Asking in reverse does not swap them, so both directions name the same question.
        EXPECT_EQ(answers[i].digest,
                  QuestionDigest::of(Cp932::fromUtf8("問題" + number), Cp932::fromUtf8("答え" + number)));
        // The first mark was wrong and the second right, and the answers come back in the order
        // they were given.
        EXPECT_EQ(answers[i].right, i == 1);
        EXPECT_EQ(answers[i].direction, QuizDirection::Reverse);
    }
}

// Backspace and 編集 → 取り消し (Ctrl+Z) take the marks back, the last first, back to the first: each question is
// asked again, and the counts and the record are as before; the command is off with nothing to take back.
TEST_F(QuizFlowTest, UndoTakesTheMarksBackAndAsksTheirQuestionsAgain)
{
    const std::string book = makeBook("英単語", 3);
    startWith(QStringLiteral("英単語"));
    QApplication::setActiveWindow(frame.get());
    QAction* undo = frame->action(MainFrame::UndoMark);
    EXPECT_EQ(undo->objectName(), QString::number(MainFrame::UndoMark));
    EXPECT_EQ(undo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_FALSE(undo->isEnabled());
    QStringList asked;
    for (const int mark : {AnswerBar::RightId, AnswerBar::WrongId}) {
        asked << questionText();
        press(AnswerBar::AnswerCheckId);
        press(mark);
    }
    EXPECT_TRUE(undo->isEnabled());
    const auto progress = [this] { return control<QLabel>(frame.get(), StatusLine::ProgressId)->text(); };
    // Of three questions the one marked right has dropped out; the one marked wrong is still to be
    // asked, so 2 remain.
    EXPECT_EQ(progress(), QStringLiteral("残り 2 問")) << "the one marked right no longer qualifies";
    QTest::keyClick(frame.get(), Qt::Key_Backspace);
    QCoreApplication::processEvents();
    // The last mark goes first: the question marked wrong is back, with its answer hidden again.
    EXPECT_EQ(questionText(), asked[1]);
    EXPECT_FALSE(frame->answerShown());
    undo->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(questionText(), asked[0]);
    // Taking back the right mark lets its question qualify again, so the number rises from 2 to 3.
    EXPECT_EQ(progress(), QStringLiteral("残り 3 問"));
    EXPECT_FALSE(undo->isEnabled());
    QTest::keyClick(frame.get(), Qt::Key_Backspace); // nothing left to take back
    QCoreApplication::processEvents();
    EXPECT_EQ(questionText(), asked[0]);
    press(AnswerBar::AnswerCheckId);
    press(AnswerBar::WrongId);
    frame.reset();

    // Three marks were made and two taken back. Anything left behind by an undo would make asked
    // more than 1, or right more than 0.
    const CountTotals totals = countTotals(book);
    EXPECT_EQ(totals.asked, 1u);
    EXPECT_EQ(totals.right, 0u);
    LearningRecord record(ProgramFolder::holding(data).recordFile());
    std::vector<RecordedAnswer> answers;
    record.forEachAnswer("英単語.IDX", [&](const RecordedAnswer& answer) { answers.push_back(answer); });
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_FALSE(answers[0].right);
    // The day's total and the list of questions are read as well as the answers themselves, since
    // an undo has to be seen in all three.
    EXPECT_EQ(record.days("英単語.IDX").at(0).answers, 1u);
    EXPECT_EQ(record.questions("英単語.IDX").size(), 1u);
    EXPECT_TRUE(shownTexts().isEmpty());
}

TEST_F(QuizFlowTest, ARecordThatCannotBeWrittenIsToldOnceAndTheQuizGoesOn)
{
    const std::string book = makeBook("英単語", 2);
    // Fills the record's file with bytes that are no record, so that the first attempt to use it
    // fails.
    writeFile(ProgramFolder::holding(data).recordFile(), std::string(4096, 'x'));
    startWith(QStringLiteral("英単語"));
    for (int i = 0; i < 2; ++i) {
        press(AnswerBar::AnswerCheckId);
        press(AnswerBar::RightId);
    }
    // Two marks were made, but the damage is told only once; the other message is the summary at
    // the end of the quiz.
    ASSERT_EQ(shownTexts().size(), 2);
    // The record's file is named with what is wrong with it.
    const LearningRecord::Error damaged(LearningRecord::Damaged, {.file = ProgramFolder::holding(data).recordFile()});
    EXPECT_TRUE(shownTexts()[0].startsWith(QString::fromStdString(describe(damaged)))) << shownTexts()[0].toStdString();
    EXPECT_TRUE(shownTexts()[1].startsWith(QString::fromUtf8(Book::Error(Book::AllAsked).message) + "\n"));
    // The book's own counts do not depend on the record, so both right answers are in its index.
    for (const IndexRecord& record : readIndex(book)) {
        EXPECT_EQ(record.rightCount, 1u);
    }
}

TEST_F(QuizFlowTest, WithCountingOffNothingIsRecorded)
{
    makeBook("英単語", 1);
    startWith(QStringLiteral("英単語"), false);
    press(AnswerBar::AnswerCheckId);
    press(AnswerBar::RightId);
    // With counting off the record's file is not even created, which is more than its holding no
    // answers.
    EXPECT_FALSE(fileExists(ProgramFolder::holding(data).recordFile()));
}

// Goes from the main window through the statistics to the editor, each dialog opened from within
// the handler of the one before. The handler for the next dialog is set before the click that
// opens it.
TEST_F(QuizFlowTest, TheOpenBooksStatisticsOpenAWeakQuestionInTheEditor)
{
    makeBook("英単語", 1);
    startWith(QStringLiteral("英単語"));
    // The book has a single question, which comes back after a wrong mark, so it is answered twice
    // and today's number is 2.
    for (int i = 0; i < 2; ++i) {
        press(AnswerBar::AnswerCheckId);
        press(AnswerBar::WrongId);
    }
    QString edited;
    onNextModal([&edited](QWidget* window) {
        EXPECT_EQ(control<QLabel>(window, StatisticsWindow::TodayId)->text(), QStringLiteral("2"));
        onNextModal([&edited](QWidget* editor) {
            auto* text = control<QPlainTextEdit>(editor, QuestionEditor::QuestionTextId);
            // The editor may fill in its text after it has opened, so the text is waited for
            // before it is read.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !text->toPlainText().isEmpty(); }));
            edited = text->toPlainText();
            click(control(editor, QuestionEditor::CloseId));
        });
        auto* list = control<QTreeWidget>(window, StatisticsWindow::WeakestId);
        // The row's rectangle is in the viewport's coordinates, which is why the mouse events go
        // to the viewport and not to the list.
        const QRect row = list->visualItemRect(list->topLevelItem(0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row.center());
    });
    frame->action(MainFrame::ShowStatistics)->trigger();
    EXPECT_EQ(edited, QStringLiteral("問題1"));
    // Showing the editor has ended the quiz, so the window holds no book afterwards.
    EXPECT_FALSE(frame->book().isOpen());
}

// A quiz that has ended leaves no book open: the statistics then ask for the book, read it and leave it closed.
TEST_F(QuizFlowTest, WithoutABookOpenTheStatisticsAskForTheBook)
{
    makeBook("英単語", 1);
    startWith(QStringLiteral("英単語"));
    // The only question is marked right, which ends the quiz and closes the book; this is the
    // state the test needs.
    press(AnswerBar::AnswerCheckId);
    press(AnswerBar::RightId);
    ASSERT_FALSE(frame->book().isOpen()) << "every question is right: the quiz has ended";
    ASSERT_TRUE(frame->action(MainFrame::ShowStatistics)->isEnabled());
    QString today;
    onNextModal([&today](QWidget* selection) {
        ASSERT_NE(qobject_cast<BookSelectDialog*>(selection), nullptr) << "the book selection comes first";
        onNextModal([&today](QWidget* window) {
            today = control<QLabel>(window, StatisticsWindow::TodayId)->text();
            click(control(window, StatisticsWindow::CloseId));
        });
        auto* tree = control<QTreeWidget>(selection, BookSelectDialog::TreeId);
        // Looked up by its exact name. The book was made above, so the list of matches has a first
        // entry.
        tree->setCurrentItem(tree->findItems(QStringLiteral("英単語"), Qt::MatchExactly).constFirst());
        click(control(selection, BookSelectDialog::OkId));
    });
    frame->action(MainFrame::ShowStatistics)->trigger();
    EXPECT_EQ(today, QStringLiteral("1"));
    EXPECT_FALSE(frame->book().isOpen());

    // Cancelling the selection ends the command: no statistics follow and no book is left open.
    onNextModal([](QWidget* selection) { click(control(selection, BookSelectDialog::CancelId)); });
    frame->action(MainFrame::ShowStatistics)->trigger();
    EXPECT_FALSE(frame->book().isOpen());
}

// A question too long for its panel, and an answer with a URL that is no web page, so that opening it says so.
// The question keeps its place when the answer shows; Tab chooses which panel the keys scroll, marked.
TEST_F(QuizFlowTest, QuizKeysScrollThePanelChosenAndOpenTheSideShownLastWithoutTakingTheFocus)
{
    const std::string path = library.createBook(data, "長文");
    {
        std::string lines;
        // 120 lines on each side are more than a panel can show, so both have room to scroll.
        for (int i = 1; i <= 120; ++i) {
            lines += "行" + std::to_string(i) + "\r\n";
        }
        EditBook book{NoticeSink::unheard()};
        book.open(path);
        Question question;
        question.questionSide.text = makeText(Cp932::fromUtf8(lines));
        question.answerSide.text = makeText(Cp932::fromUtf8(lines));
        // A file address is not handed to the desktop but answered with a message, which later
        // shows that W acted on the answer side.
        question.answerSide.supple = makeSupple("file:///etc/passwd");
        book.add(question);
    }
    startWith(QStringLiteral("長文"));
    QApplication::setActiveWindow(frame.get());
    const auto scrollBarOf = [](QuizPanel& panel) {
        return control<QPlainTextEdit>(&panel, QuizPanel::TextId)->verticalScrollBar();
    };
    QScrollBar* question = scrollBarOf(frame->questionPanel());
    QScrollBar* answer = scrollBarOf(frame->answerPanel());
    ASSERT_GT(question->maximum(), question->pageStep());
    const auto key = [&](Qt::Key pressed) {
        QTest::keyClick(frame.get(), pressed);
        QCoreApplication::processEvents();
    };

    key(Qt::Key_Down);
    // A plain text box counts its scroll position in lines, so one press of Down is a step of 1.
    EXPECT_EQ(question->value(), 1);
    key(Qt::Key_PageDown);
    EXPECT_EQ(question->value(), 1 + question->pageStep());
    key(Qt::Key_End);
    EXPECT_EQ(question->value(), question->maximum());
    key(Qt::Key_Up);
    EXPECT_EQ(question->value(), question->maximum() - 1);
    key(Qt::Key_Home);
    EXPECT_EQ(question->value(), 0);
    key(Qt::Key_W); // the question side has no URL: nothing to open, nothing said
    EXPECT_TRUE(MessageBox::history().empty());
    // With one panel shown there is nothing to choose: Tab changes nothing and no panel is marked.
    key(Qt::Key_Tab);
    key(Qt::Key_End);
    // The question stands at its end here. This value is kept to see whether it moves when the
    // answer panel appears and takes part of the height.
    const int read = question->value();
    EXPECT_EQ(read, question->maximum());
    EXPECT_FALSE(frame->questionPanel().scrollMarked());

    key(Qt::Key_Space);
    ASSERT_TRUE(frame->answerShown());
    EXPECT_EQ(question->value(), read);
    // The panel that appears is the one the keys scroll from then on, and with two panels to
    // choose from the mark is shown.
    EXPECT_TRUE(frame->answerPanel().scrollMarked());
    EXPECT_FALSE(frame->questionPanel().scrollMarked());
    // A page of a plain text is the whole lines it shows from where it stands, which the panel's height decides.
    key(Qt::Key_PageDown);
    const int answerPage = answer->value();
    EXPECT_GE(answerPage, answer->pageStep());
    EXPECT_EQ(question->value(), read);

    // Tab: the question is marked and scrolled, the answer stays; Backspace scrolls neither.
    const QImage unmarked = frame->questionPanel().grab().toImage();
    key(Qt::Key_Tab);
    EXPECT_TRUE(frame->questionPanel().scrollMarked());
    EXPECT_FALSE(frame->answerPanel().scrollMarked());
    // Compares pictures of the panel, so the mark has to be something the learner can see and not
    // only a flag.
    EXPECT_NE(frame->questionPanel().grab().toImage(), unmarked);
    key(Qt::Key_Up);
    EXPECT_EQ(question->value(), read - 1);
    EXPECT_EQ(answer->value(), answerPage);
    // Backspace is the key that takes back a mark. Nothing has been marked yet, so it must leave
    // both panels as they are.
    key(Qt::Key_Backspace);
    EXPECT_EQ(question->value(), read - 1);
    EXPECT_EQ(answer->value(), answerPage);
    key(Qt::Key_Tab);
    EXPECT_TRUE(frame->answerPanel().scrollMarked());
    key(Qt::Key_Home);
    EXPECT_EQ(answer->value(), 0);
    EXPECT_EQ(question->value(), read - 1);
    // The side shown last is the answer, and W opens that one. Earlier, with the question alone,
    // it said nothing.
    key(Qt::Key_W);
    ASSERT_EQ(MessageBox::history().size(), 1u);
    EXPECT_TRUE(MessageBox::history()[0].text.contains(QStringLiteral("file:///etc/passwd")));

    // The keys went to the window: no text box took the focus, and the quiz keys still answer.
    EXPECT_FALSE(qobject_cast<QPlainTextEdit*>(QApplication::focusWidget()));
    // Marking hides the answer, and with it goes the choice of a panel, so neither keeps its mark.
    key(Qt::Key_1);
    EXPECT_FALSE(frame->answerShown());
    EXPECT_FALSE(frame->questionPanel().scrollMarked());
    EXPECT_FALSE(frame->answerPanel().scrollMarked());
}

TEST_F(QuizFlowTest, OnABookThatCannotBeWrittenTheRangeKeepsCountingTickedAndFixed)
{
    ReadOnlyMount readOnly(data);
    // Mounting needs rights that a test run may lack, so the test is skipped there and does not
    // fail.
    if (!readOnly.mounted()) {
        GTEST_SKIP() << "no right to mount a read-only file system";
    }
    // The book has to be made between the mount and makeReadOnly, while the folder can still be
    // written.
    makeBook("読み取り専用", 2);
    ASSERT_TRUE(readOnly.makeReadOnly());
    onNextModal([](QWidget* dialog) {
        ASSERT_TRUE(selectInBookSelection(dialog, QStringLiteral("読み取り専用")));
        onNextModal([](QWidget* range) {
            // The learner is told once, as the book opens, before the range is asked.
            ASSERT_EQ(MessageBox::history().size(), 1u);
            EXPECT_EQ(
                MessageBox::history()[0].text,
                QStringLiteral(
                    "この問題集は書き込みできないため、出題数と正解数はこの間だけ数え、問題集には保存しません。"));
            EXPECT_EQ(MessageBox::history()[0].icon, QMessageBox::Information);
            auto* counting = control<QCheckBox>(range, RangeDialog::CountingId);
            EXPECT_TRUE(counting->isChecked());
            // Ticked but not to be changed: answers are counted for this session, and the learner
            // cannot choose otherwise.
            EXPECT_FALSE(counting->isEnabled());
            EXPECT_TRUE(counting->toolTip().contains(QStringLiteral("この間だけ")))
                << counting->toolTip().toStdString();
            click(control(range, RangeDialog::DecideId));
        });
        click(control(dialog, BookSelectDialog::OkId));
    });
    frame = std::make_unique<MainFrame>(settings, data, QString::fromStdString(dir.path()), "sumire");
    frame->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->book().isOpen(); }));
    EXPECT_TRUE(frame->book().readOnly());
    // The window is a member of the fixture and would outlive the local mount, so it is destroyed
    // here while the book's folder is still mounted.
    frame.reset();
}

TEST_F(QuizFlowTest, AnEmptyBookIsRefusedAndTheScreenReturnsToNoBook)
{
    makeBook("本", 1);
    makeBook("空", 0);
    // No range dialog is expected, because a book without questions is refused before a range is
    // asked.
    startWith(QStringLiteral("空"), true, false);
    ASSERT_TRUE(QTest::qWaitFor([] { return !MessageBox::history().empty(); }));
    EXPECT_EQ(shownTexts(), QStringList{QString::fromUtf8(Book::Error(Book::NoQuestions).message)});
    EXPECT_FALSE(frame->book().isOpen());
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("すみれ舎"));
}

TEST_F(QuizFlowTest, ADamagedBookWithAnOddNameEndsTheQuizWithItsMessage)
{
    // The name holds a format directive, a markup tag and a backslash. Each would come out changed
    // if the name were used as a format string, shown as rich text or unescaped on its way to the
    // window.
    const std::string name = "壊れた%s<b>\\n";
    const std::string book = makeBook(name, 2);
    ::truncate(companionPaths(book)[0].c_str(), 5); // the texts cut short
    startWith(QString::fromStdString(name));
    // The message names the data file cut short and what is wrong in it.
    ASSERT_EQ(shownTexts().size(), 1);
    // The message is compared up to the question number's label, so it does not matter which of
    // the two questions was asked first.
    EXPECT_TRUE(shownTexts()[0].startsWith(QStringLiteral("問題ファイルが異常です (") +
                                           QString::fromStdString(companionPaths(book)[0] + ": 問題番号")))
        << shownTexts()[0].toStdString();
    EXPECT_EQ(MessageBox::history().back().icon, QMessageBox::Warning);
    EXPECT_FALSE(frame->book().isOpen());
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("すみれ舎"));
    EXPECT_FALSE(frame->answerBar().isEnabled());
}

// A journal that is no book's is kept aside: where it went is said in a warning box, and the quiz, its book
// whole, starts.
TEST_F(QuizFlowTest, AJournalKeptAsideIsNamedAndTheQuizGoesOn)
{
    const std::string book = makeBook("本", 2);
    const std::string journal = journalPath(book);
    // Put in the journal's place before the book is opened, since opening is when a journal left
    // behind is looked at.
    writeFile(journal, std::string(200, 'x'));
    startWith(QStringLiteral("本"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->book().isOpen(); }));
    ASSERT_GE(MessageBox::history().size(), 1u);
    EXPECT_EQ(MessageBox::history()[0].text,
              QString::fromStdString("途中で止まった編集の記録 " + journal + " が壊れているため、問題集に当てずに " +
                                     journal + ".kept として残しました。"));
    EXPECT_EQ(MessageBox::history()[0].icon, QMessageBox::Warning);
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("すみれ舎：本"));
    // The message names this path, so the file must really be there under the new name.
    EXPECT_TRUE(fileExists(journal + ".kept"));
}

// Counts that cannot be written back when the program ends are said to be lost, in an error box.
TEST_F(QuizFlowTest, CountsThatCannotBeWrittenBackAtTheEndAreToldAsLost)
{
    const std::string book = makeBook("本", 2);
    const std::vector<IndexRecord> before = readIndex(book);
    startWith(QStringLiteral("本"));
    // Checking an answer already counts the question as asked, so the book has something to write
    // when it closes.
    press(AnswerBar::AnswerCheckId);
    MessageBox::clearHistory();
    // Makes a file call fail while the window, and with it the book, is closing. The faults are
    // reset right afterwards, so that reading the index below works normally.
    FileFaults::failCall(1);
    frame.reset();
    FileFaults::reset();
    ASSERT_EQ(MessageBox::history().size(), 1u);
    EXPECT_EQ(MessageBox::history()[0].text, QStringLiteral("問題集を閉じるのに失敗しました。"));
    EXPECT_EQ(MessageBox::history()[0].icon, QMessageBox::Critical);
    // The failed write must leave the index as it was before the quiz, with no half-written
    // counts.
    EXPECT_EQ(readIndex(book), before);
}

TEST_F(QuizFlowTest, ChoosingAnotherBookWritesTheFirstOnesCountsAndCancelKeepsTheQuiz)
{
    const std::string first = makeBook("一", 2);
    makeBook("二", 2);
    startWith(QStringLiteral("一"));
    press(AnswerBar::AnswerCheckId);
    const QString shown = questionText();

    // First the selection is cancelled, and the quiz must stay on the same question with its
    // answer still shown.
    chooseNext(QString()); // cancelled
    frame->chooseBook();
    EXPECT_TRUE(frame->answerShown());
    EXPECT_EQ(questionText(), shown);

    chooseNext(QStringLiteral("二"));
    frame->chooseBook();
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("すみれ舎：二"));
    // The question was checked but not marked. It still counts as asked, and the count is in the
    // first book's file as soon as the second book has taken its place.
    EXPECT_EQ(countTotals(first).asked, 1u);
}

// Chooses 復習 (間隔反復) in 出題条件, and then does `then` with the dialog that follows, if one does.
void chooseReview(MainFrame& frame, std::function<void(QWidget*)> then = {})
{
    onNextModal([then](QWidget* dialog) {
        click(control(dialog, ConditionDialog::ReviewButtonId));
        if (then) {
            // Set before the decision is clicked, since the dialog it waits for opens as a result.
            // Without an interaction nothing is prepared, as the handler would have no dialog to
            // meet.
            onNextModal(then);
        }
        click(control(dialog, ConditionDialog::DecideId));
    });
    frame.action(MainFrame::ChooseCondition)->trigger();
}

// New questions in the book's order, then each again in its step of 10 minutes, asked early; then the day is done.
TEST_F(QuizFlowTest, ReviewAsksNewQuestionsInOrderThenTheirStepsAndSaysWhenTheNextReviewIs)
{
    makeBook("英単語", 3);
    startWith(QStringLiteral("英単語"));
    chooseReview(*frame);
    // The book is chosen again so that its questions are taken anew under the review condition,
    // through the same selection and range dialogs as at the start.
    chooseNext(QStringLiteral("英単語"));
    frame->chooseBook();
    QStringList asked;
    // The limit of 10 ends the loop if the review never does; the expected run has 6 answers.
    while (frame->book().isOpen() && asked.size() < 10) {
        asked << questionText();
        press(AnswerBar::AnswerCheckId);
        press(AnswerBar::RightId);
    }
    // The three new questions come in the book's order, not mixed, and then the same three once
    // more for their second step.
    EXPECT_EQ(asked, (QStringList{"問題1", "問題2", "問題3", "問題1", "問題2", "問題3"}));
    // A day number counted from 1970-01-01 is turned into a calendar date. The next review is due
    // two days after the present learning day, and the message gives that month and day.
    const std::chrono::year_month_day next{
        std::chrono::sys_days(std::chrono::days(ReviewScheduler::dayOf(wallTime(now())) + 2))};
    ASSERT_EQ(MessageBox::history().size(), 1u);
    EXPECT_EQ(MessageBox::history()[0].icon, QMessageBox::Information);
    EXPECT_TRUE(MessageBox::history()[0].text.startsWith(
        QStringLiteral("今日の復習は終わりました。次の復習は %1月%2日 (3 問) です。\n解答 6 問、正解 6 問")
            .arg(static_cast<unsigned>(next.month()))
            .arg(static_cast<unsigned>(next.day()))))
        << MessageBox::history()[0].text.toStdString();
    frame.reset();

    LearningRecord record(ProgramFolder::holding(data).recordFile());
    // After the window is gone, the record must hold an up-to-date review state for each of the
    // three questions.
    const LearningRecord::ReviewCache cache = record.reviewCache("英単語.IDX", 0.9);
    EXPECT_TRUE(cache.current);
    EXPECT_EQ(cache.cards.size(), 3u);
}

TEST_F(QuizFlowTest, ReviewOnARecordThatCannotBeReadIsRefusedAndTheCountsAreOffered)
{
    makeBook("英単語", 2);
    writeFile(ProgramFolder::holding(data).recordFile(), std::string(4096, 'x'));
    startWith(QStringLiteral("英単語"));
    bool offered = false;
    // This handler meets the condition dialog when it comes up a second time, after the review has
    // been refused.
    chooseReview(*frame, [&offered](QWidget* counts) {
        offered = true;
        EXPECT_FALSE(control(counts, ConditionDialog::ReviewButtonId)->isEnabled());
        // Another condition is already selected in place of the review. The test picks the first
        // one instead, which is the condition that takes all questions.
        EXPECT_TRUE(control<QAbstractButton>(counts, ConditionDialog::FirstButtonId + 1)->isChecked());
        click(control(counts, ConditionDialog::FirstButtonId));
        click(control(counts, ConditionDialog::DecideId));
    });
    EXPECT_TRUE(offered);
    ASSERT_EQ(shownTexts().size(), 1);
    // Only the end is compared, since what is wrong with the record is told before it.
    EXPECT_TRUE(
        shownTexts()[0].endsWith(QStringLiteral("復習 (間隔反復) では出題できません。他の出題条件を選んで下さい。")))
        << shownTexts()[0].toStdString();
    // The choice made in the second dialog is the one in force, and the book stays open
    // throughout.
    EXPECT_EQ(frame->book().condition().kind(), ConditionKind::All);
    EXPECT_TRUE(frame->book().isOpen());
}

TEST_F(QuizFlowTest, TheEditorCommandEndsTheQuiz)
{
    makeBook("英単語", 2);
    startWith(QStringLiteral("英単語"));
    // The editor opens with its book selection: that is cancelled, then the editor closed.
    bool selectionSeen = false;
    // A timer of interval 0 looks again and again at which dialog is on top, because two dialogs
    // have to be answered while the menu command is still running.
    auto* answer = new QTimer(frame.get());
    answer->setInterval(0);
    QObject::connect(answer, &QTimer::timeout, [&selectionSeen, answer] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != nullptr && modal->objectName() == QString::number(BookSelectDialog::DialogId)) {
            selectionSeen = true;
            click(control(modal, BookSelectDialog::CancelId));
        } else if (modal != nullptr && modal->objectName() == QString::number(QuestionEditor::DialogId) &&
                   selectionSeen) {
            answer->stop();
            click(control(modal, QuestionEditor::CloseId));
        }
    });
    answer->start();
    frame->action(MainFrame::EditQuestions)->trigger();
    EXPECT_TRUE(selectionSeen);
    EXPECT_FALSE(frame->book().isOpen());
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("すみれ舎"));
    EXPECT_FALSE(frame->questionPanel().isEnabled());
    EXPECT_FALSE(frame->answerBar().isEnabled());
}

TEST_F(QuizFlowTest, PanelsShareTheHeightAboveTheBar)
{
    makeBook("英単語", 1);
    startWith(QStringLiteral("英単語"));
    EXPECT_EQ(frame->minimumSize(), QSize(MainFrame::kMinimumWidth, MainFrame::kMinimumHeight));

    // The status line stands below the bar.
    const int status = frame->findChild<QWidget*>(QString::number(StatusLine::ProgressId))->parentWidget()->height();
    // Of the 300 above the status line the bar takes 40, at 260. The answer is hidden, so the
    // question panel gets all of the 260.
    frame->layoutChildren(600, 300 + status);
    EXPECT_EQ(frame->questionPanel().geometry(), QRect(0, 0, 600, 260));
    EXPECT_EQ(frame->answerBar().geometry(), QRect(0, 260, 600, 40));

    press(AnswerBar::AnswerCheckId);
    frame->layoutChildren(600, 101 + status); // the bar at 61: the answer panel gets the odd pixel
    // With the answer shown, the 61 above the bar are halved: 30 for the question and the
    // remaining 31 for the answer.
    EXPECT_EQ(frame->questionPanel().geometry(), QRect(0, 0, 600, 30));
    EXPECT_EQ(frame->answerPanel().geometry(), QRect(0, 30, 600, 31));

    frame->layoutChildren(600, 30 + status); // lower than the bar: the bar at the top, panels of no height
    EXPECT_EQ(frame->answerBar().geometry(), QRect(0, 0, 600, 40));
    EXPECT_EQ(frame->questionPanel().height(), 0);
}

class ApplicationTest : public ::testing::Test {
protected:
    ApplicationTest() { MessageBox::clearHistory(); }

    // A name of our own, so that no running copy of the program stands in the way.
    std::string name = "sumire-test-" + std::to_string(::getpid());
    TempDir dir;
};

// Starts the program in an empty folder and follows it to its end. The DATA folder must be there
// after the start, and the settings file is looked for once exitInstance has run.
TEST_F(ApplicationTest, TheFirstStartMakesDataAndSavesTheSettingsAtTheEnd)
{
    Application application(dir.path(), name);
    ASSERT_TRUE(application.initInstance());
    EXPECT_EQ(application.dataDirectory(), dir.path() + "/DATA/");
    struct stat status {};
    EXPECT_EQ(::stat((dir.path() + "/DATA").c_str(), &status), 0);
    EXPECT_TRUE(S_ISDIR(status.st_mode));
    ASSERT_NE(application.mainFrame(), nullptr);
    // The book selection opens by itself; with an empty library it says so and never shows.
    ASSERT_TRUE(QTest::qWaitFor([] { return !MessageBox::history().empty(); }));
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("問題集がありません。\n先に問題を作成して下さい。")});
    application.exitInstance();
    // stat gives 0 when the file exists, so this is the proof that the settings were saved.
    EXPECT_EQ(::stat((dir.path() + "/SUMIRE.DAT").c_str(), &status), 0);
}

// The class of each window as it is shown, in order.
class WindowsShown : public QObject {
public:
    QStringList shown;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Installed on the application object, the filter sees the events of all objects. Only
        // widgets that are windows of their own are kept, so buttons and panels shown inside them
        // do not appear in the list.
        if (event->type() == QEvent::Show && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) {
            shown << QString::fromLatin1(watched->metaObject()->className());
        }
        // False lets the event go on to its receiver, so watching does not change what is shown.
        return false;
    }
};

// The first window a user can use is mapped first; the main window follows behind it.
TEST_F(ApplicationTest, TheBookSelectionShowsBeforeTheMainWindowBehindIt)
{
    LibraryFixture program;
    program.makeBook("単語", 3);
    WindowsShown recorder;
    // In place before the program starts, so that the very first window is recorded as well.
    qApp->installEventFilter(&recorder);
    onNextModal([](QWidget* dialog) { click(control(dialog, BookSelectDialog::CancelId)); });
    Application application(program.dir.path(), name);
    ASSERT_TRUE(application.initInstance());
    // initInstance makes the main window but does not show it; it becomes visible only when the
    // event loop runs and the selection has come up.
    EXPECT_FALSE(application.mainFrame()->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return application.mainFrame()->isVisible(); }));
    qApp->removeEventFilter(&recorder);
    ASSERT_GE(recorder.shown.size(), 2);
    EXPECT_EQ(recorder.shown.first(), QStringLiteral("sumire::BookSelectDialog"));
    EXPECT_TRUE(recorder.shown.contains(QStringLiteral("sumire::MainFrame")));
    application.exitInstance();
}

// A library kept on another disk: DATA a link to its folder.
TEST_F(ApplicationTest, DataMayBeALinkToAFolder)
{
    TempDir library;
    std::filesystem::create_directory_symlink(library.path(), dir.path() + "/DATA");
    Application application(dir.path(), name);
    ASSERT_TRUE(application.initInstance());
    // The path still goes through DATA and is not replaced by the place the link points to.
    EXPECT_EQ(application.dataDirectory(), dir.path() + "/DATA/");
    ASSERT_NE(application.mainFrame(), nullptr);
    application.exitInstance();
}

TEST_F(ApplicationTest, AFileNamedDataEndsTheProgramWithoutAWindow)
{
    // A plain file stands where the folder should be. The program can neither use it nor create
    // the folder, so the start fails with a message that names the path.
    writeFile(dir.path() + "/DATA", std::string("not a folder"));
    Application application(dir.path(), name);
    EXPECT_FALSE(application.initInstance());
    EXPECT_EQ(application.mainFrame(), nullptr);
    ASSERT_EQ(MessageBox::history().size(), 1u);
    EXPECT_EQ(MessageBox::history()[0].text,
              QString::fromStdString("問題用ディレクトリと同名のファイルがあります。\n『" + dir.path() +
                                     "/DATA』\nを削除して下さい。"));
    EXPECT_EQ(MessageBox::history()[0].icon, QMessageBox::Critical);
}

// The copies share a name but not a folder, so the refusal must come from the name. The third one
// shares the folder and has another name, and it starts.
TEST_F(ApplicationTest, ASecondCopyIsRefusedAndTouchesNoSettings)
{
    Application first(dir.path(), name);
    ASSERT_TRUE(first.initInstance());
    TempDir other;
    Application second(other.path(), name);
    EXPECT_FALSE(second.initInstance());
    // Called as a normal end would call it. After a refused start it must write nothing, which the
    // two checks of the other folder prove.
    second.exitInstance();
    EXPECT_EQ(MessageBox::history().back().text, QStringLiteral("既に起動しています。"));
    EXPECT_EQ(MessageBox::history().back().icon, QMessageBox::Information);
    struct stat status {};
    EXPECT_NE(::stat((other.path() + "/SUMIRE.DAT").c_str(), &status), 0);
    EXPECT_NE(::stat((other.path() + "/DATA").c_str(), &status), 0);

    Application renamed(other.path(), name + "-copy"); // another program file name runs beside it
    EXPECT_TRUE(renamed.initInstance());
    renamed.exitInstance();
    first.exitInstance();
}

// Runs `interaction` on the modal dialog whose id is `id` once it is up, passing over any other.
void onModal(int id, std::function<void(QWidget*)> interaction)
{
    // The timer has no parent, so it lives until its dialog has come and deletes itself then.
    auto* timer = new QTimer;
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, [timer, id, interaction = std::move(interaction)] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || modal->objectName() != QString::number(id)) {
            return;
        }
        // Stopped before the interaction, which may open a dialog of its own: its event loop would
        // let the timer fire again.
        timer->stop();
        timer->deleteLater();
        interaction(modal);
    });
    timer->start();
}

// Opens the editor from the main window and runs `inside` once its book selection, which comes up at once, is
// cancelled.
void inEditor(MainFrame& frame, const std::function<void(QWidget*)>& inside)
{
    onModal(BookSelectDialog::DialogId, [inside](QWidget* selection) {
        // The selection is opened by the editor and has it as its parent, so the editor can be
        // reached from there.
        QWidget* editor = selection->parentWidget();
        ASSERT_EQ(editor->objectName(), QString::number(QuestionEditor::DialogId));
        static_cast<QDialog*>(selection)->reject();
        // Delayed until the selection has closed and control is back in the editor's event loop.
        // With the editor as context, the call is dropped if the editor is gone by then.
        QTimer::singleShot(0, editor, [editor, inside] {
            inside(editor);
            click(control(editor, QuestionEditor::CloseId));
        });
    });
    // Returns only after the editor is closed, so what the caller's function refers to is still
    // alive while it runs.
    frame.editQuestions();
}

TEST_F(QuizFlowTest, TheWindowsStandWhereTheyStoodLastAndTheBookSelectionOffersTheBookQuizzedLast)
{
    makeBook("一", 1);
    makeBook("二", 1);
    // The second book is quizzed, so a selection that merely offered the first in the list would
    // not pass.
    startWith(QStringLiteral("二"));
    const QRect main(40, 60, 500, 400);
    const QRect editor(50, 70, 600, 450);
    frame->setGeometry(main);
    inEditor(*frame, [&](QWidget* shown) { shown->setGeometry(editor); });
    // Closed as the user would close it, then destroyed; the next window has to find the places in
    // what was saved.
    frame->close();
    frame.reset();

    QString preselected;
    onModal(BookSelectDialog::DialogId, [&](QWidget* selection) {
        const QList<QTreeWidgetItem*> items =
            control<QTreeWidget>(selection, BookSelectDialog::TreeId)->selectedItems();
        // Stays empty when nothing is preselected, and the wait below then fails.
        preselected = items.isEmpty() ? QString() : items.constFirst()->text(0);
        static_cast<QDialog*>(selection)->reject();
    });
    frame = std::make_unique<MainFrame>(settings, data, QString::fromStdString(dir.path()), "sumire");
    frame->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !preselected.isEmpty(); }));
    EXPECT_EQ(preselected, QStringLiteral("二"));
    EXPECT_EQ(frame->geometry(), main);
    QRect editorShown;
    inEditor(*frame, [&](QWidget* shown) { editorShown = shown->geometry(); });
    EXPECT_EQ(editorShown, editor);
    frame.reset();

    // A place larger than the screen is now, and off it, is fitted into the screen's free area.
    Preferences preferences(dir.path() + "/" + Preferences::kFileName);
    // Loaded first, so that only the main window's place is changed and the rest of the
    // preferences is saved as it was.
    preferences.load();
    preferences.setPlace("main", {-3000, 5000, 9000, 7000});
    ASSERT_TRUE(preferences.save());
    // The frame goes before the event loop turns, and its book selection with it.
    frame = std::make_unique<MainFrame>(settings, data, QString::fromStdString(dir.path()), "sumire");
    // The whole window must lie in the area, so both its size and its position have to be
    // corrected.
    EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(frame->geometry()));
}

} // namespace
} // namespace sumire::test
