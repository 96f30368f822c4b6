/*
 * Drives a quiz session through opening, asking, checking and marking, and checks the stage, the
 * counts and what is handed back after each step. The fixture writes the book with an editor, then
 * opens the same index in the session, so the counts are read through the session's own book. The
 * calls take turns as next, checkAnswer, mark; a check or mark out of turn is expected to be
 * refused without counting. Recorders and clocks local to a test are handed to a session that
 * outlives them, so those tests take them away again before they end.
 */
#include "BookFiles.h"
#include "QuestionFixtures.h"

#include "book/EditBook.h"
#include "book/QuizSession.h"
#include "content/SoundPlayer.h"
#include "platform/posix/Random.h"
#include "support/RecordingDesktop.h"
#include "support/ToneSpeech.h"

#include <gtest/gtest.h>

using namespace sumire;
using namespace sumire::test;

namespace {

// A session over a book of `count` questions with every content, asked in any order.
class QuizSessionTest : public testing::Test {
protected:
    // A fixed seed makes the picks the same from run to run.
    void SetUp() override { Random::seed(1); }
    void TearDown() override { session.close(); }

    void openBook(int count)
    {
        {
            // The editor lives only in this block: a book open for editing is held by its editor,
            // so it has to be gone before the session opens the index.
            EditBook edit{NoticeSink::unheard()};
            edit.open(files.index());
            for (int i = 0; i < count; ++i) {
                edit.add(fullQuestion(std::to_string(i)));
            }
        }
        session.open(files.index());
    }
    // Needs an open book and an index from 0 to one less than its question count; nothing here
    // checks either.
    const IndexRecord& record(std::int32_t index) const
    {
        return session.book().records()[static_cast<std::size_t>(index)];
    }

    BookFiles files;
    RecordingDesktop desktop;
    // Declared last and so destroyed first, while the desktop and the book's files still exist.
    QuizSession session{NoticeSink::unheard()};
};

} // namespace

TEST_F(QuizSessionTest, OneCycleAsksChecksMarksAndMovesOn)
{
    openBook(3);
    EXPECT_EQ(session.stage(), QuizSession::Stage::Asking);
    EXPECT_EQ(session.shown(Question::Side::Question), nullptr); // opened, nothing asked yet

    const Question& question = session.next();
    // Kept now because next() moves currentIndex() on, and the marked question's record is looked
    // up by it.
    const std::int32_t index = session.book().currentIndex();
    EXPECT_EQ(session.shown(Question::Side::Question), &question.questionSide);
    // shown() hands out the answer side even before the check; answerShown() is what tells whether
    // it has been revealed.
    EXPECT_EQ(session.shown(Question::Side::Answer), &question.answerSide);
    EXPECT_EQ(session.lastShownSide(), Question::Side::Question);
    EXPECT_FALSE(session.answerShown());

    EXPECT_TRUE(session.checkAnswer());
    EXPECT_EQ(session.stage(), QuizSession::Stage::AnswerShown);
    EXPECT_EQ(session.lastShownSide(), Question::Side::Answer);
    EXPECT_EQ(record(index).askedCount, 1u);

    const auto mark = session.mark(true);
    // Asserted rather than expected, since reading through an empty optional below would be
    // undefined.
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->index, index);
    EXPECT_TRUE(mark->right);
    EXPECT_TRUE(mark->counted);
    EXPECT_EQ(record(index).rightCount, 1u);
    // The answer stays on screen until the next question.
    EXPECT_EQ(session.stage(), QuizSession::Stage::Marked);
    EXPECT_TRUE(session.answerShown());

    session.next();
    EXPECT_EQ(session.stage(), QuizSession::Stage::Asking);
    // Two of the three questions still qualify, so next() finds one instead of ending the quiz.
    EXPECT_NE(session.book().currentIndex(), index); // marked right, it no longer qualifies
}

// Each action out of its turn, as a key pressed twice or a click queued behind another would send it,
// does nothing and counts nothing.
TEST_F(QuizSessionTest, ActionsOutOfTurnDoNothing)
{
    EXPECT_FALSE(session.checkAnswer());
    EXPECT_FALSE(session.mark(true));
    openBook(2);
    EXPECT_FALSE(session.checkAnswer()); // no question asked yet
    session.next();
    const std::int32_t index = session.book().currentIndex();
    EXPECT_FALSE(session.mark(true)); // the answer is not shown yet
    ASSERT_TRUE(session.checkAnswer());
    EXPECT_FALSE(session.checkAnswer());
    ASSERT_TRUE(session.mark(false));
    // The repeated mark says right where the first said wrong, so one let through would show as a
    // rightCount of 1 below.
    EXPECT_FALSE(session.mark(true));
    EXPECT_FALSE(session.checkAnswer());
    EXPECT_EQ(record(index).askedCount, 1u);
    EXPECT_EQ(record(index).rightCount, 0u);
}

TEST_F(QuizSessionTest, AMarkOutsideTheCountingSaysItWasNotCounted)
{
    openBook(1);
    // The range is the first question, the number of questions and whether marks count: here
    // question 0 alone, with the counting off.
    session.setRange({0, 1, false});
    session.next();
    session.checkAnswer();
    const auto mark = session.mark(true);
    ASSERT_TRUE(mark);
    EXPECT_FALSE(mark->counted);
    EXPECT_EQ(record(0).rightCount, 0u);
}

// Keeps the marks it is given, and fails as it is told to.
class ListRecorder : public MarkRecorder {
public:
    struct Kept {
        std::string bookPath;
        std::int32_t index;
        QuizDirection direction;
        bool right;
    };
    // The newest mark is at the back, which is the only one takeBackMark() removes.
    std::vector<Kept> kept;
    // Returned by both calls for as long as it is set; empty means there is nothing to tell.
    std::optional<std::string> fault;

    std::optional<std::string> recordMark(const std::string& bookPath, std::int32_t index, const Question&,
                                          QuizDirection direction, bool right) noexcept override
    {
        // The mark is kept even when a fault is set, so a test can see both that it arrived and
        // what came back with it.
        kept.push_back({bookPath, index, direction, right});
        return fault;
    }
    std::optional<std::string> takeBackMark(std::int32_t index, QuizDirection direction, bool right) noexcept override
    {
        // Only the newest mark goes, and only if index, direction and result all match. A
        // take-back in the wrong order leaves the list as it is, and the sizes compared in the
        // undo test then no longer fit.
        if (!kept.empty() && kept.back().index == index && kept.back().direction == direction &&
            kept.back().right == right) {
            kept.pop_back();
        }
        return fault;
    }
};

// Each counted mark goes to the recorder with the book's path and the direction; a mark outside the counting does
// not, and what the recorder has to tell comes back with the mark.
TEST_F(QuizSessionTest, CountedMarksGoToTheRecorder)
{
    ListRecorder recorder;
    session.setRecorder(&recorder);
    // Set before the book is opened, so it also shows that opening keeps the direction.
    session.setDirection(QuizDirection::Reverse);
    openBook(2);
    session.next();
    session.checkAnswer();
    const std::int32_t first = session.book().currentIndex();
    EXPECT_FALSE(session.mark(false)->recordFault);
    // From here the recorder reports a fault, yet the mark still stands: it is kept as the second
    // entry.
    recorder.fault = "記録できません";
    session.next();
    session.checkAnswer();
    EXPECT_EQ(session.mark(true)->recordFault, "記録できません");
    ASSERT_EQ(recorder.kept.size(), 2u);
    EXPECT_EQ(recorder.kept[0].bookPath, files.index());
    EXPECT_EQ(recorder.kept[0].index, first);
    EXPECT_EQ(recorder.kept[0].direction, QuizDirection::Reverse);
    EXPECT_FALSE(recorder.kept[0].right);
    EXPECT_TRUE(recorder.kept[1].right);

    // The fault is still set, so a mark without recordFault shows that the recorder was not asked
    // at all. Question `first` was marked wrong and still qualifies, so there is something to ask.
    session.setRange({0, 2, false});
    session.next();
    session.checkAnswer();
    EXPECT_FALSE(session.mark(true)->recordFault);
    EXPECT_EQ(recorder.kept.size(), 2u);
    // The recorder ends with this body, before TearDown closes the session, so the session must
    // let go of it first.
    session.setRecorder(nullptr);
}

// Undo takes the marks back, the last first, back to the first since the book was opened: the counts and the
// recorded marks are as before each, and each question is asked again in the direction it was asked in.
TEST_F(QuizSessionTest, UndoTakesTheMarksBackToTheFirst)
{
    ListRecorder recorder;
    session.setRecorder(&recorder);
    openBook(3);
    EXPECT_FALSE(session.undo()) << "nothing marked yet";
    std::vector<std::vector<IndexRecord>> before;
    std::vector<std::pair<std::int32_t, QuizDirection>> asked;
    // Three right marks are just what three questions allow: before the fourth next() two are
    // right and one still qualifies. The wrong mark is the only one in reverse, so undo has to
    // bring back a direction as well as counts.
    for (const bool right : {true, false, true, true}) {
        // Has to come before next(), as a change of direction holds only from the next question
        // on.
        session.setDirection(right ? QuizDirection::Forward : QuizDirection::Reverse);
        session.next();
        // Copied after next() and before the check, because undo returns to that very point, the
        // Asking stage.
        before.emplace_back(session.book().records().begin(), session.book().records().end());
        asked.emplace_back(session.book().currentIndex(), session.direction());
        session.checkAnswer();
        session.mark(right);
    }
    EXPECT_EQ(recorder.kept.size(), 4u);
    // Compares before it decrements, so k runs 3, 2, 1, 0 and the unsigned index never wraps
    // inside the body.
    for (std::size_t k = asked.size(); k-- > 0;) {
        ASSERT_TRUE(session.canUndo());
        const std::optional<QuizSession::Mark> mark = session.undo();
        ASSERT_TRUE(mark);
        EXPECT_EQ(mark->index, asked[k].first);
        EXPECT_EQ(session.stage(), QuizSession::Stage::Asking);
        EXPECT_EQ(session.book().currentIndex(), asked[k].first);
        EXPECT_EQ(session.direction(), asked[k].second);
        // With mark k taken back, marks 0 to k-1 remain, which is k of them: undoing the last, k =
        // 3, leaves 3.
        EXPECT_EQ(recorder.kept.size(), k);
        for (std::int32_t index = 0; index < 3; ++index) {
            EXPECT_EQ(record(index).askedCount, before[k][static_cast<std::size_t>(index)].askedCount) << k;
            EXPECT_EQ(record(index).rightCount, before[k][static_cast<std::size_t>(index)].rightCount) << k;
        }
    }
    EXPECT_FALSE(session.canUndo());
    EXPECT_FALSE(session.undo());

    session.checkAnswer(); // the question asked again is marked as any other
    session.mark(false);
    EXPECT_EQ(recorder.kept.size(), 1u);
    session.close();
    EXPECT_FALSE(session.canUndo()) << "the marks are forgotten with the book";
    session.setRecorder(nullptr);
}

// The end of a quiz sums up the marks since the book was opened, those taken back not among them, and the time.
TEST_F(QuizSessionTest, TheSummaryGivesTheMarksTheRateAndTheTime)
{
    // Seconds, read by the session through the lambda, so the test moves time on by adding to it.
    std::int64_t clock = 1000;
    session.setClock([&clock] { return clock; });
    openBook(3);
    // Without any answer there is no rate to work out, and that part is left out of the text.
    EXPECT_EQ(session.summary("終わり"), "終わり\n解答 0 問、正解 0 問\n時間 0 分 0 秒");
    EXPECT_EQ(session.progress(), "残り 3 問");
    for (const bool right : {true, false, true, true}) {
        session.next();
        session.checkAnswer();
        session.mark(right);
    }
    EXPECT_EQ(session.progress(), "残り 0 問") << "every question right once";
    // Takes back the fourth mark, a right one: 4 answers with 3 right become 3 with 2 right, and 2
    // / 3 is rounded to 67%. Its question qualifies again, hence the one left.
    session.undo();
    EXPECT_EQ(session.progress(), "残り 1 問");
    // 3725 seconds after the opening, told as 1 hour, 2 minutes and 5 seconds; the hours are
    // absent from the text when there are none, as above.
    clock += 3600 + 2 * 60 + 5;
    EXPECT_EQ(session.summary("全ての問題を出題しました。"),
              "全ての問題を出題しました。\n解答 3 問、正解 2 問 (正解率 67%)\n時間 1 時間 2 分 5 秒");
    // The lambda refers to the local clock, so it must not stay in the session past this body.
    session.setClock({});
}

TEST_F(QuizSessionTest, TheQuizEndsWithoutABookOnceNothingQualifies)
{
    openBook(1);
    session.next();
    session.checkAnswer();
    session.mark(true);
    EXPECT_EQ(bookErrorCode([&] { session.next(); }), Book::AllAsked);
    EXPECT_EQ(session.stage(), QuizSession::Stage::NoBook);
    EXPECT_FALSE(session.book().isOpen());
    EXPECT_EQ(session.shown(Question::Side::Answer), nullptr);
    EXPECT_FALSE(session.answerShown());
    // Read from the file again, not from the session, whose book is closed by now.
    EXPECT_EQ(readIndex(files.index())[0].rightCount, 1u); // the counts reached the index

    // A failed open leaves no book either.
    EXPECT_EQ(bookErrorCode([&] { session.open(files.index() + ".none"); }), Book::IndexNotFound);
    EXPECT_EQ(session.stage(), QuizSession::Stage::NoBook);
}

TEST_F(QuizSessionTest, SoundAndUrlComeFromTheSideAsked)
{
    openBook(1);
    EXPECT_FALSE(session.playSound(Question::Side::Question)); // nothing asked yet
    EXPECT_FALSE(session.openUrl(Question::Side::Question));
    session.next();
    EXPECT_TRUE(session.playSound(Question::Side::Question));
    EXPECT_TRUE(session.playSound(Question::Side::Answer));
    // The desktop notes each sound by its size, in the order played.
    EXPECT_EQ(desktop.played, (std::vector<std::uint32_t>{
                                  session.book().current().questionSide.sound->size(),
                                  session.book().current().answerSide.sound->size(),
                              }));
    EXPECT_EQ(session.openUrl(Question::Side::Answer), UrlOpener::Result::Opened);
    EXPECT_EQ(desktop.opened, std::vector<std::string>{"http://a.example/0"});

    SoundPlayer::install(nullptr); // no player: the sound's own error reaches the caller
    EXPECT_THROW(session.playSound(Question::Side::Question), Sound::Error);
}

TEST_F(QuizSessionTest, ASideWithoutSoundOrUrlHasNothingToPlayOrOpen)
{
    {
        EditBook edit{NoticeSink::unheard()};
        edit.open(files.index());
        edit.add(textQuestion("q", "a"));
    }
    session.open(files.index());
    session.next();
    // Speech is off until setSpeech() turns it on, so a text alone gives nothing to play.
    EXPECT_FALSE(session.playSound(Question::Side::Question));
    EXPECT_FALSE(session.openUrl(Question::Side::Answer));
    EXPECT_TRUE(desktop.played.empty());
}

TEST_F(QuizSessionTest, WithSpeechOnASideWithOnlyATextReadsItOutMadeOncePerQuestionShown)
{
    ToneSpeech voices;
    {
        EditBook edit{NoticeSink::unheard()};
        edit.open(files.index());
        edit.add(textQuestion("apple", "ringo"));
        edit.add(fullQuestion("1"));
    }
    session.open(files.index());
    session.setSpeech(true, Speaker::kNormalSpeed);
    // Limits the quiz to question 0, the one with only texts; question 1 has sounds of its own and
    // would not need the voice.
    session.setRange({0, 1, true});
    session.next();
    EXPECT_TRUE(session.canPlay(Question::Side::Question));
    EXPECT_TRUE(session.playSound(Question::Side::Question));
    EXPECT_TRUE(session.playSound(Question::Side::Question));
    EXPECT_TRUE(session.playSound(Question::Side::Answer));
    EXPECT_EQ(voices.spoken(), 2u) << "each side spoken once while the question is shown";
    ASSERT_EQ(desktop.played.size(), 3u);
    EXPECT_EQ(desktop.played[0], desktop.played[1]);
    EXPECT_EQ(desktop.played[0], Speaker().speak("apple").size());

    // Taken only here because the speak() call just above, made for comparison, may itself have
    // been counted.
    const std::size_t before = voices.spoken();
    // Question 0 was never marked, so it comes up again: even the same question is spoken anew
    // once next() has shown it again.
    session.next();
    session.playSound(Question::Side::Question);
    EXPECT_EQ(voices.spoken(), before + 1) << "the next question shown is spoken anew";

    session.setSpeech(false, Speaker::kNormalSpeed);
    EXPECT_FALSE(session.canPlay(Question::Side::Question));
    EXPECT_FALSE(session.playSound(Question::Side::Answer));

    session.setSpeech(true, Speaker::kNormalSpeed);
    // The answer side has not been played since the last next(), so it has to be made now and
    // meets the refusal.
    voices.refuseText(1);
    EXPECT_THROW(session.playSound(Question::Side::Answer), Speaker::Error);
}

TEST_F(QuizSessionTest, InReverseTheAnswerSideComesFirstAndTheCountsAreTheBooksOwn)
{
    openBook(2);
    session.next();
    const std::int32_t index = session.book().currentIndex();
    // A change of direction in the middle of a question holds from the next one, never showing the other side
    // before the check.
    session.setDirection(QuizDirection::Reverse);
    EXPECT_EQ(session.firstSide(), Question::Side::Question);
    ASSERT_TRUE(session.checkAnswer());
    // Marked wrong, so this question still qualifies and may be the one picked next.
    ASSERT_TRUE(session.mark(false));

    session.next();
    const std::int32_t reversed = session.book().currentIndex();
    EXPECT_EQ(session.firstSide(), Question::Side::Answer);
    EXPECT_EQ(session.secondSide(), Question::Side::Question);
    EXPECT_EQ(session.lastShownSide(), Question::Side::Answer);
    ASSERT_TRUE(session.checkAnswer());
    EXPECT_EQ(session.lastShownSide(), Question::Side::Question);
    const auto mark = session.mark(true);
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->index, reversed);
    // Both directions count in the same record: if the same question came up again it has been
    // asked twice, otherwise once. Its only right mark is the one just given.
    EXPECT_EQ(record(reversed).askedCount, index == reversed ? 2u : 1u);
    EXPECT_EQ(record(reversed).rightCount, 1u);
}
