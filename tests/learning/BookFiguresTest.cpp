/*
 * Checks how recorded answers are tied back to a book's questions and summed into figures. The
 * matcher tests supply digests through a lambda, so both the index found and the number of reads
 * can be seen without a book. The figure tests hand over index counts and day sums directly, with
 * a fixed day number as today, so no clock enters. The last test goes the whole way: a real book
 * in a temporary directory, answers in a LearningRecord, a deletion, then BookFigures::of on what
 * remains.
 */
#include "learning/BookFigures.h"
#include "book/EditBook.h"
#include "book/Question.h"
#include "learning/LearningRecord.h"
#include "learning/QuestionDigest.h"
#include "learning/RecordMatcher.h"
#include "library/Library.h"
#include "support/Contents.h"
#include "support/IndexFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace sumire;
using sumire::test::counts;
using sumire::test::TempDir;

namespace {

TEST(RecordMatcherTest, FindsTheQuestionAtItsIndexOrTheNearestWithItsDigest)
{
    // Digests 10 and 20 each stand twice, so a case can have two candidates. From index 2, digest
    // 10 is one step away at 3 and two at 0, so 3 is found; from index 3, digest 20 is two steps
    // away at both 1 and 5, so 1 is.
    const std::vector<std::uint64_t> digests = {10, 20, 30, 10, 40, 20};
    struct Case {
        std::int32_t index;
        std::uint64_t digest;
        std::optional<std::int32_t> found;
    };
    const Case cases[] = {
        {0, 10, 0},  {3, 10, 3},
        {1, 10, 0},                         // questions before it were added or deleted: the nearer one
        {2, 10, 3},  {3, 20, 1},            // as near on both sides: the earlier one
        {5, 30, 2},  {9, 40, 4},            // past the end of a book that lost questions
        {-1, 10, 0}, {2, 99, std::nullopt}, // the question is gone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index << " " << c.digest);
        // The lambda indexes the vector unchecked, so the cases with index -1 and 9 also need the
        // matcher to keep its reads within 0 to 5.
        RecordMatcher matcher(6, [&](std::int32_t i) { return digests[static_cast<std::size_t>(i)]; });
        EXPECT_EQ(matcher.match(c.index, c.digest), c.found);
    }
}

TEST(RecordMatcherTest, ReadsADigestOnceAndOnlyTheOneAtTheIndexWhileItMatches)
{
    std::vector<int> reads(4, 0);
    RecordMatcher matcher(4, [&](std::int32_t i) {
        ++reads[static_cast<std::size_t>(i)];
        return static_cast<std::uint64_t>(i);
    });
    matcher.match(2, 2);
    matcher.match(2, 2);
    EXPECT_EQ(reads, (std::vector<int>{0, 0, 1, 0}));
    // Question 0 has digest 0, so the search goes on through the others. The digest of question 2
    // is remembered from before and its count stays at 1.
    matcher.match(0, 3);
    EXPECT_EQ(reads, (std::vector<int>{1, 1, 1, 1}));
}

TEST(BookFiguresTest, FiguresOfQuestionsComeFromTheBooksCounts)
{
    // The right answers come first, then the times asked.
    const std::vector<IndexRecord> records = {counts(0, 0), counts(0, 4), counts(1, 2), counts(9, 10),
                                              counts(3, 3), counts(5, 2), counts(0, 0), counts(1, 1)};
    const BookFigures figures(records, {}, 20000);
    EXPECT_EQ(figures.questions(), 8);
    EXPECT_EQ(figures.neverAsked(), 2);
    EXPECT_EQ(figures.askedInAll(), 22u);
    // More right answers than checks (a damaged index) count as all right.
    EXPECT_EQ(figures.rightInAll(), 16u);
    EXPECT_DOUBLE_EQ(*figures.rightRate(), 16.0 / 22.0);
    // Each bin is a tenth wide: 0 of 4 falls in bin 0 and 1 of 2 in bin 5. A rate of 1.0 shares
    // bin 9 with 9 of 10, so 3 of 3, 5 of 2 and 1 of 1 bring that bin to 4. Questions never asked
    // are in no bin.
    const std::array<std::uint32_t, 10> histogram = {1, 0, 0, 0, 0, 1, 0, 0, 0, 4};
    EXPECT_EQ(figures.histogram(), histogram);
    // A question asked once is not among the weakest however it went.
    const std::vector<WeakQuestion> weakest = {{1, 4, 0}, {2, 2, 1}, {3, 10, 9}, {4, 3, 3}, {5, 2, 2}};
    // The lowest rate comes first; the two at 1.0 are ordered by times asked, 3 before 2.
    EXPECT_EQ(figures.weakest(), weakest);
    EXPECT_FALSE(BookFigures({}, {}, 1).rightRate());
}

TEST(BookFiguresTest, TheWeakestAreTwentyAndTiesGoToTheOneAskedMore)
{
    std::vector<IndexRecord> records;
    for (std::uint32_t i = 0; i < 30; ++i) {
        // One right answer out of 2, 3 or 4, ten questions of each. The ten at 1/4 (indexes 2, 5,
        // 8 and so on) take places 0 to 9, the lower index first, and question 1 at 1/3 follows at
        // place 10.
        records.push_back(counts(1, 2 + i % 3));
    }
    const BookFigures figures(records, {}, 0);
    ASSERT_EQ(figures.weakest().size(), BookFigures::kWeakest);
    EXPECT_EQ(figures.weakest()[0], (WeakQuestion{2, 4, 1}));
    EXPECT_EQ(figures.weakest()[1], (WeakQuestion{5, 4, 1}));
    EXPECT_EQ(figures.weakest()[10], (WeakQuestion{1, 3, 1}));
}

TEST(BookFiguresTest, FiguresOfDaysComeFromTheRecord)
{
    const std::int32_t today = 20000;
    // Entries of one day are added up, so today has 3 + 1 answers. The week is today and the six
    // days before it: today - 6 counts, giving 4 + 4 = 8, and today - 7 does not.
    const std::vector<DayFigure> days = {
        {today, 3, 2},      {today, 1, 1},     {today - 6, 4, 0},
        {today - 7, 5, 5},  {today + 3, 9, 9}, // a clock set ahead: never shown
        {today - 40, 2, 1},
    };
    const BookFigures figures({}, days, today);
    EXPECT_TRUE(figures.hasRecord());
    EXPECT_EQ(figures.answersToday(), 4u);
    EXPECT_EQ(figures.answersLastWeek(), 8u);

    const std::vector<DayFigure> month = figures.days(30);
    ASSERT_EQ(month.size(), 30u);
    EXPECT_EQ(month.front(), (DayFigure{today - 29, 0, 0}));
    EXPECT_EQ(month[22], (DayFigure{today - 7, 5, 5}));
    EXPECT_EQ(month.back(), (DayFigure{today, 4, 3}));

    // All days run from the earliest entry to today, both included, hence 41. A fixed span is not
    // cut to the record: 90 days give 90 entries, the unused ones zero.
    const std::vector<DayFigure> all = figures.days(BookFigures::kAllDays);
    ASSERT_EQ(all.size(), 41u);
    EXPECT_EQ(all.front(), (DayFigure{today - 40, 2, 1}));
    EXPECT_EQ(figures.days(90).size(), 90u);
}

TEST(BookFiguresTest, AllDaysReachBackNoFurtherThanItsLimitAndNoRecordMeansOnlyToday)
{
    // With one entry for each day, reaching back to the first of these would take some two
    // thousand million entries.
    const std::vector<DayFigure> days = {{-2000000000, 1, 1}, {19999, 1, 0}};
    EXPECT_EQ(BookFigures({}, days, 20000).days(BookFigures::kAllDays).size(),
              static_cast<std::size_t>(BookFigures::kLongestSpan));
    const BookFigures empty({}, {}, 20000);
    EXPECT_FALSE(empty.hasRecord());
    EXPECT_EQ(empty.days(BookFigures::kAllDays), (std::vector<DayFigure>{{20000, 0, 0}}));
}

TEST(BookFiguresTest, TheRecordFollowsItsQuestionsThroughDeletionsAndLeavesOutTheDeleted)
{
    TempDir dir;
    const std::string path = Library(dir.path()).createBook(dir.path() + "/", "本");
    const std::vector<std::pair<std::string, std::string>> texts = {{"犬", "dog"}, {"猫", "cat"}, {"鳥", "bird"}};
    std::vector<std::uint64_t> digests;
    EditBook book{NoticeSink::unheard()};
    book.open(path);
    for (const auto& [q, a] : texts) {
        Question question;
        question.questionSide.text = test::makeText(q);
        question.answerSide.text = test::makeText(a);
        question.questionSide.image = test::makeImage(4, 4);
        book.add(question);
        digests.push_back(QuestionDigest::of(question));
    }
    LearningRecord record(dir.file(LearningRecord::kFileName));
    const std::int32_t today = 20000;
    for (std::int32_t i = 0; i < 3; ++i) {
        record.add({0, today, "本.IDX", i, digests[static_cast<std::size_t>(i)], QuizDirection::Forward, true});
    }
    record.add({0, today - 1, "本.IDX", 2, digests[2], QuizDirection::Forward, false});
    record.add({0, today - 5, "本.IDX", 0, digests[0], QuizDirection::Forward, false});

    // Takes out 犬, so 猫 moves to index 0 and 鳥 to 1 while the record still holds them under 1 and
    // 2. Only the digests lead from one to the other.
    book.selectUnread(0);
    book.remove();
    // Made after the deletion, because a matcher keeps the digests it has read and would go on
    // answering for the old order.
    RecordMatcher matcher = RecordMatcher::forBook(book);
    EXPECT_EQ(matcher.match(2, digests[2]), 1);
    const BookFigures figures = BookFigures::of(book, record, "本.IDX", today);
    EXPECT_EQ(figures.answersToday(), 2u);
    EXPECT_EQ(figures.days(2), (std::vector<DayFigure>{{today - 1, 1, 0}, {today, 2, 2}}));
    // A day whose answers were all of the deleted question is gone with it.
    EXPECT_EQ(figures.days(BookFigures::kAllDays).front().day, today - 1);
}

} // namespace
