/*
 * Checks how a quiz book picks its next question, counts what was asked and answered right, and
 * closes itself when it cannot go on. The fixture adds the questions through an editor, then
 * writes the wanted counts straight into the index file before the quiz opens it. Seeding the
 * generator just before a pick lets the expected question be worked out by hand. A failed next()
 * leaves the book closed, so tests open it again before they continue, while condition, range and
 * queue stay set.
 */
#include "BookFiles.h"
#include "QuestionFixtures.h"

#include "book/EditBook.h"
#include "book/QuizBook.h"
#include "platform/posix/Random.h"

#include <gtest/gtest.h>

using namespace sumire;
using namespace sumire::test;

namespace {

// A quiz over a book of text questions "q0", "q1"... whose right counts are given.
class QuizTest : public testing::Test {
protected:
    // Needs files that hold no questions yet: the editor would add to those already there, and the
    // loop over the records would then run past the end of rightCounts.
    void makeBook(const std::vector<std::uint32_t>& rightCounts)
    {
        {
            EditBook edit{NoticeSink::unheard()};
            edit.open(files->index());
            for (std::size_t i = 0; i < rightCounts.size(); ++i) {
                edit.add(textQuestion("q" + std::to_string(i), "a" + std::to_string(i)));
            }
        }
        auto records = readIndex(files->index());
        for (std::size_t i = 0; i < records.size(); ++i) {
            records[i].rightCount = rightCounts[i];
            // The asked count follows the right count, so conditions on either can be tested with
            // the same list.
            records[i].askedCount = rightCounts[i];
        }
        writeFile(files->index(), indexBytes(records));
        book.open(files->index());
    }
    std::int32_t pick()
    {
        book.next();
        return book.currentIndex();
    }
    // Seeding right before the pick makes it use the generator's first number.
    std::int32_t pickAfterSeed(std::uint32_t seed)
    {
        Random::seed(seed);
        return pick();
    }

    // Held by pointer so that a test can swap in a fresh, empty set of files for another book.
    std::unique_ptr<BookFiles> files = std::make_unique<BookFiles>();
    QuizBook book{NoticeSink::unheard()};
};

} // namespace

TEST_F(QuizTest, NextReadsBothSidesOfThePickedQuestion)
{
    makeBook({0, 0, 0});
    const Question& question = book.next();
    const std::string tag = std::to_string(book.currentIndex());
    EXPECT_EQ(describe(question), "q" + tag + " | - | - | - || a" + tag + " | - | - | -");
    // next() returns the book's own current question, not a copy.
    EXPECT_EQ(&question, &book.current());
}

TEST_F(QuizTest, PickStartsAtTheRandomNumberModuloTheRangeAndWrapsAround)
{
    // Seed 1 makes the generator's first number 41.
    struct Case {
        std::vector<std::uint32_t> rightCounts;
        QuizRange range;
        std::int32_t picked;
    };
    // Under the default condition a right count of 0 qualifies. Third case: the start is 41 mod 10
    // = 1, questions 1 to 3 are passed over and 4 is taken. Sixth case: the start is 5 + 41 mod 4
    // = 6, then 6 to 8 fail and the search wraps to 5, although 9 would qualify.
    const Case cases[] = {
        {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 10, true}, 1}, // 41 mod 10
        {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {2, 5, true}, 3},  // 2 + 41 mod 5
        {{0, 1, 1, 1, 0, 0, 0, 0, 0, 0}, {0, 10, true}, 4}, // the first qualifying from the start on
        {{0, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {0, 10, true}, 0}, // ...cyclically
        {{1, 1, 1, 1, 1, 1, 0, 1, 1, 1}, {5, 4, true}, 6},  // 5 + 41 mod 4 = 6
        {{1, 1, 1, 1, 1, 0, 1, 1, 1, 0}, {5, 4, true}, 5},  // 9 is outside the range: back to its first
        {{1, 1, 1, 1, 0, 1, 1, 1, 1, 1}, {4, 1, true}, 4},  // a range of one
    };
    for (const Case& c : cases) {
        // The old book is closed before its files are replaced.
        book.close();
        files = std::make_unique<BookFiles>();
        makeBook(c.rightCounts);
        book.setRange(c.range);
        EXPECT_EQ(pickAfterSeed(1), c.picked) << c.range.first << "+" << c.range.count;
    }
}

TEST_F(QuizTest, RangeOfOneAsksItsQuestionWhileItQualifies)
{
    makeBook({0, 0, 0, 0, 0});
    book.setRange({3, 1, true});
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(pick(), 3);
        // Being asked does not take a question out under this condition; only the right answer
        // after the loop does.
        book.countAsked();
    }
    book.countRight();
    // Read before the failing next(), which closes the book.
    EXPECT_EQ(book.records()[3].askedCount, 5u);
    EXPECT_EQ(bookErrorCode([&] { book.next(); }), Book::AllAsked);
    EXPECT_FALSE(book.isOpen());
}

TEST_F(QuizTest, EachFailureOfNextClosesTheBook)
{
    EXPECT_EQ(bookErrorCode([&] { book.next(); }), Book::NotOpen);

    // A book without questions opens well enough; it is next() that fails.
    book.open(files->index());
    EXPECT_EQ(bookErrorCode([&] { book.next(); }), Book::NoQuestions);
    EXPECT_FALSE(book.isOpen());

    makeBook({0, 0});
    // A range of no questions ends like a finished quiz, even though both questions still qualify.
    book.setRange({0, 0, true});
    EXPECT_EQ(bookErrorCode([&] { book.next(); }), Book::AllAsked);
    EXPECT_FALSE(book.isOpen());

    // A range that reaches past the book is a bad question number, never a read past the records.
    book.open(files->index());
    book.setRange({1, 5, true});
    // The book has questions 0 and 1, and seed 1 starts at 1 + 41 mod 5 = 2, the first index past
    // them.
    Random::seed(1);
    EXPECT_EQ(bookErrorCode([&] { book.next(); }), Book::BadQuestionIndex);
    EXPECT_FALSE(book.isOpen());

    // A question that cannot be read.
    Bytes texts = readFile(files->data(DataFile::Texts));
    // Losing the last byte damages the text stored last, that of question 1, so the range below
    // asks for just that one.
    texts.resize(texts.size() - 1);
    writeFile(files->data(DataFile::Texts), texts);
    book.open(files->index());
    book.setRange({1, 1, true});
    EXPECT_EQ(bookErrorCode([&] { book.next(); }), Book::TextsInvalid);
    EXPECT_FALSE(book.isOpen());
    EXPECT_EQ(book.currentIndex(), -1);
}

TEST_F(QuizTest, DefaultConditionEndsOnceEveryQuestionWasAnsweredRight)
{
    makeBook({2, 1, 5});
    EXPECT_EQ(book.condition().kind(), ConditionKind::NotYetRight);
    EXPECT_EQ(bookErrorCode([&] { book.next(); }), Book::AllAsked);
    EXPECT_FALSE(book.isOpen());

    // A whole quiz: each question is asked until it is answered right, then drops out; the counts reach
    // the index when the quiz ends.
    files = std::make_unique<BookFiles>();
    makeBook({0, 0, 0, 0});
    Random::seed(7);
    int asked = 0;
    try {
        // The count goes up only after a full round, so the next() that throws is not included and
        // four questions give 4.
        for (;; ++asked) {
            book.next();
            book.countAsked();
            book.countRight();
        }
    } catch (const Book::Error& error) {
        EXPECT_EQ(error.kind(), Book::AllAsked);
    }
    EXPECT_EQ(asked, 4);
    for (const IndexRecord& record : readIndex(files->index())) {
        EXPECT_EQ(record.rightCount, 1u);
        EXPECT_EQ(record.askedCount, 1u);
    }
}

TEST_F(QuizTest, CountingNeedsACurrentQuestionAndARangeThatCounts)
{
    makeBook({0, 0, 0});
    // No question has been picked yet, so both calls leave the book unchanged.
    book.countAsked();
    book.countRight();
    EXPECT_FALSE(book.dirty());

    book.setRange({0, 3, false});
    // Far more rounds than questions: with the counting off no right answer is noted, so no
    // question drops out.
    for (int i = 0; i < 30; ++i) {
        book.next();
        book.countAsked();
        book.countRight();
    }
    EXPECT_FALSE(book.dirty());
    for (const IndexRecord& record : book.records()) {
        EXPECT_EQ(record.rightCount, 0u);
    }

    book.setRange({0, 3, true});
    const std::int32_t index = pick();
    book.countAsked();
    // The book counts each call, even twice for one question; keeping to one count per question is
    // left to QuizSession's order of turns.
    book.countAsked();
    book.countRight();
    EXPECT_TRUE(book.dirty());
    EXPECT_EQ(book.records()[static_cast<std::size_t>(index)].askedCount, 2u);
    EXPECT_EQ(book.records()[static_cast<std::size_t>(index)].rightCount, 1u);
}

TEST_F(QuizTest, AllNeverEnds)
{
    makeBook({3, 3, 3});
    book.setCondition(ConditionKind::All, 0, true);
    for (int i = 0; i < 50; ++i) {
        book.next();
        book.countAsked();
        book.countRight();
    }
    EXPECT_TRUE(book.isOpen());
}

TEST_F(QuizTest, SetConditionKeepsTheKindOrReplacesItAndSurvivesReopening)
{
    makeBook({0, 1, 2, 3});
    book.setCondition(ConditionKind::RightCount, 0, false);
    // Its address shows below whether the condition object was kept or replaced.
    const QuizCondition* condition = &book.condition();

    // The same kind takes only the new threshold, at the next pick.
    book.setCondition(ConditionKind::RightCount, 2, false);
    EXPECT_EQ(&book.condition(), condition);
    EXPECT_EQ(book.condition().threshold(), 2u);
    // The start is 41 mod 4 = 1, and the counts 1 and 2 are passed over: without atMost, a count
    // must be above the threshold of 2.
    EXPECT_EQ(pickAfterSeed(1), 3);

    book.setCondition(ConditionKind::AskedCount, 1, true);
    EXPECT_EQ(book.condition().kind(), ConditionKind::AskedCount);
    // Question 1 has been asked once, which an at-most threshold of 1 still admits, so the start
    // itself is taken.
    EXPECT_EQ(pickAfterSeed(1), 1); // 41 mod 4

    book.close();
    book.open(files->index());
    EXPECT_EQ(book.condition().kind(), ConditionKind::AskedCount);
    EXPECT_EQ(book.condition().threshold(), 1u);

    // An unknown kind falls back to the default condition, and the threshold and direction given
    // with it are dropped too.
    book.setCondition(static_cast<ConditionKind>(9), 50, false);
    EXPECT_EQ(book.condition().kind(), ConditionKind::NotYetRight);
    EXPECT_EQ(book.condition().threshold(), 0u);
    EXPECT_TRUE(book.condition().atMost());
}

// Under Review the queue chooses, whatever the counts, in the direction asked; without a queue, or with nothing
// due, the quiz ends with the book closed.
TEST_F(QuizTest, UnderReviewTheQueueChoosesAndNothingDueEndsTheQuiz)
{
    struct ScriptedQueue : QuizQueue {
        std::optional<std::int32_t> pick(const QuizRange& range, QuizDirection direction) override
        {
            // Notes what it was asked before answering, so the test can check the range and
            // direction passed on.
            asked.push_back({range, direction});
            return due;
        }
        Left left(const QuizRange&, QuizDirection) const override { return {4, 1}; }
        std::optional<std::int32_t> due;
        std::vector<std::pair<QuizRange, QuizDirection>> asked;
    };
    // Every question has been answered right, so the default condition would find nothing; a pick
    // can only come from the queue.
    makeBook({5, 5, 5});
    book.setCondition(ConditionKind::Review, 0, true);
    const auto endCode = [this](QuizDirection direction) { return bookErrorCode([&] { book.next(direction); }); };
    EXPECT_EQ(endCode(QuizDirection::Forward), Book::NoCondition);
    EXPECT_FALSE(book.isOpen());

    ScriptedQueue queue;
    queue.due = 2;
    book.setQueue(&queue);
    // The failure above closed the book. The condition set before it still holds, so only the
    // queue is new.
    book.open(files->index());
    book.setRange({1, 2, true});
    // The description begins with the question side's text, even in reverse.
    EXPECT_EQ(describe(book.next(QuizDirection::Reverse)).substr(0, 2), "q2");
    ASSERT_EQ(queue.asked.size(), 1u);
    EXPECT_EQ(queue.asked[0].first, (QuizRange{1, 2, true}));
    EXPECT_EQ(queue.asked[0].second, QuizDirection::Reverse);
    EXPECT_EQ(book.left(QuizDirection::Reverse).due, 4) << "what is left is the queue's";
    queue.due.reset();
    EXPECT_EQ(endCode(QuizDirection::Forward), Book::AllAsked);
    EXPECT_FALSE(book.isOpen());
}
