#include "learning/ScheduleFigures.h"

#include "learning/LearningRecord.h"
#include "learning/LocalDay.h"
#include "learning/RecordMatcher.h"
#include "learning/ReviewStates.h"
#include "support/TempDir.h"
#include "support/TimeZone.h"

#include <gtest/gtest.h>

namespace sumire {
namespace {

constexpr std::int64_t kMinute = 60;
constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kDay = 86400;
// 2026-05-10 12:00:00; the day began at 04:00.
constexpr std::int64_t kNow = 1778414400;
constexpr std::int64_t kTodayStart = kNow - 8 * kHour;
const std::string kBook = "英単語/基本.IDX";

// A card in review, last answered `daysAgo` days before now, of stability 1.
ReviewCard review(std::int64_t due, std::int64_t daysAgo = 0)
{
    ReviewCard card;
    card.state = ReviewState::Review;
    card.memory = {1.0, 5.0};
    card.due = due;
    card.lastAnswer = kNow - daysAgo * kDay;
    card.firstAnswer = card.lastAnswer;
    return card;
}

// Each due time against the day's start at 4:00: the last second before it belongs to the day before.
TEST(ScheduleFiguresTest, CountsDueTodayOverdueAndTheDaysAheadAgainstTheDaysStartAtFour)
{
    const struct {
        const char* name;
        std::int64_t due;
        // -1 overdue, 0 due today only, n on the n-th day ahead, 99 beyond the forecast.
        int when;
    } cases[] = {
        {"today at 4:00", kTodayStart, 0},
        {"the second before", kTodayStart - 1, -1},
        {"tomorrow before 4:00", kTodayStart + kDay - 1, 0},
        {"tomorrow at 4:00", kTodayStart + kDay, 1},
        {"a step in minutes", kNow + 10 * kMinute, 0},
        {"in 30 days", kTodayStart + 30 * kDay + 20 * kHour, 30},
        {"in 31 days", kTodayStart + 31 * kDay, 99},
        {"three years ago", kNow - 1095 * kDay, -1},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        ReviewStates states(2);
        states.at(1, QuizDirection::Reverse) = review(row.due);
        const ScheduleFigures figures(states, ReviewScheduler(), kNow);
        EXPECT_EQ(figures.started(), 1);
        EXPECT_EQ(figures.overdue(), row.when < 0 ? 1 : 0);
        EXPECT_EQ(figures.dueToday(), row.when <= 0 ? 1 : 0);
        for (int day = 1; day <= ScheduleFigures::kForecastDays; ++day) {
            EXPECT_EQ(figures.forecast()[static_cast<std::size_t>(day - 1)], day == row.when ? 1 : 0) << day;
        }
    }
}

TEST(ScheduleFiguresTest, SpreadsTheStartedQuestionsByTheirRecallNow)
{
    // Of stability 1, recall is 1 on the day of the answer, 0.809 three days later, 0.693 ten days, 0.591 thirty
    // and 0.341 three years later.
    ReviewStates states(7);
    states.at(0, QuizDirection::Forward) = review(kNow + kDay, 0);
    states.at(1, QuizDirection::Forward) = review(kNow, 3);
    states.at(2, QuizDirection::Forward) = review(kNow, 10);
    states.at(3, QuizDirection::Reverse) = review(kNow, 10);
    states.at(4, QuizDirection::Forward) = review(kNow, 30);
    states.at(5, QuizDirection::Forward) = review(kNow, 1095);
    ReviewCard step;
    step.state = ReviewState::Learning;
    step.memory = {1.0, 5.0};
    step.due = kNow + kMinute;
    step.lastAnswer = kNow;
    states.at(6, QuizDirection::Forward) = step;
    const ScheduleFigures figures(states, ReviewScheduler(0.85), kNow);
    EXPECT_EQ(figures.started(), 7);
    const std::array<std::int32_t, ScheduleFigures::kRecallBins> expected = {0, 0, 0, 1, 0, 1, 2, 0, 1, 2};
    EXPECT_EQ(figures.recall(), expected);
    EXPECT_EQ(figures.targetRetention(), 0.85);

    const ScheduleFigures none(ReviewStates(3), ReviewScheduler(), kNow);
    EXPECT_EQ(none.started(), 0);
    EXPECT_EQ(none.recall(), (std::array<std::int32_t, ScheduleFigures::kRecallBins>{}));
    EXPECT_EQ(none.dueToday(), 0);
    EXPECT_EQ(none.retention(), std::nullopt);
}

class ScheduleFiguresRecordTest : public ::testing::Test {
protected:
    // Digests 1000, 1001, ... are the book's questions now; any other names a question no longer in it.
    void answer(std::int32_t index, bool right, std::int64_t time, QuizDirection direction = QuizDirection::Forward,
                std::uint64_t digest = 0)
    {
        m_record.add({time, localDay(time), kBook, index, digest ? digest : 1000 + static_cast<std::uint64_t>(index),
                      direction, right});
    }

    static RecordMatcher matcherOf(std::int32_t count)
    {
        return RecordMatcher(count, [](std::int32_t index) { return 1000 + static_cast<std::uint64_t>(index); });
    }

    ScheduleFigures read()
    {
        RecordMatcher matcher = matcherOf(5);
        return ScheduleFigures::read(matcher, m_record, kBook, ReviewScheduler(), kNow);
    }

    test::TimeZone m_utc{"UTC"};
    test::TempDir m_dir;
    LearningRecord m_record{m_dir.file("SUMIRE.DB")};
};

// Only answers to a question in review count: not a new question's first answer, not the steps of minutes after
// it or after a lapse, not those before the 30 days, and each direction keeps its own phase.
TEST_F(ScheduleFiguresRecordTest, TheRetentionCountsTheReviewsOfTheLast30DaysAlone)
{
    const std::int64_t firstDay = kTodayStart - 29 * kDay;
    // Question 1 graduates (right twice) long before, then is reviewed right, lapses, relearns and is right again.
    answer(0, true, kNow - 40 * kDay);
    answer(0, true, kNow - 40 * kDay + 10 * kMinute);
    answer(0, true, kNow - 20 * kDay);
    answer(0, false, kNow - 10 * kDay);
    answer(0, true, kNow - 10 * kDay + 10 * kMinute);
    answer(0, true, kNow - 2 * kDay);
    // Its reverse is new within the days: a first answer and a step.
    answer(0, true, kNow - 3 * kDay, QuizDirection::Reverse);
    answer(0, true, kNow - 3 * kDay + 10 * kMinute, QuizDirection::Reverse);
    // Question 2 starts within the days, wrong first, and is reviewed right once.
    answer(1, false, kNow - 5 * kDay);
    answer(1, true, kNow - 5 * kDay + kMinute);
    answer(1, true, kNow - 5 * kDay + 11 * kMinute);
    answer(1, true, kNow - kDay);
    // Question 3's review falls on the first second of the days, question 4's on the last second before them.
    answer(2, true, kNow - 35 * kDay);
    answer(2, true, kNow - 35 * kDay + 10 * kMinute);
    answer(2, true, firstDay);
    answer(3, true, kNow - 35 * kDay);
    answer(3, true, kNow - 35 * kDay + 10 * kMinute);
    answer(3, false, firstDay - 1);
    // A question no longer in the book, in review.
    answer(4, true, kNow - 35 * kDay, QuizDirection::Forward, 77);
    answer(4, true, kNow - 35 * kDay + 10 * kMinute, QuizDirection::Forward, 77);
    answer(4, false, kNow - kDay, QuizDirection::Forward, 77);

    const ScheduleFigures figures = read();
    EXPECT_EQ(figures.reviews(), 5);
    EXPECT_EQ(figures.rightReviews(), 4);
    EXPECT_EQ(figures.retention(), 0.8);
    EXPECT_EQ(figures.started(), 5);

    // The same from the schedules the quiz keeps, stored with one more first answer as the quiz stores them.
    RecordMatcher matcher = matcherOf(5);
    const ReviewScheduler scheduler;
    ReviewStates states = ReviewStates::replay(matcher, m_record, kBook, scheduler);
    const RecordedAnswer first{kNow - kHour, localDay(kNow - kHour), kBook, 3, 1003, QuizDirection::Reverse, true};
    states.at(3, QuizDirection::Reverse) = scheduler.answer({}, true, first.time);
    m_record.add(first, states.stored(matcher), true, scheduler.model().retention());
    ASSERT_TRUE(m_record.reviewCache(kBook, scheduler.model().retention()).current);
    const ScheduleFigures cached = read();
    EXPECT_EQ(cached.reviews(), 5);
    EXPECT_EQ(cached.rightReviews(), 4);
    EXPECT_EQ(cached.started(), 6);
}

TEST_F(ScheduleFiguresRecordTest, NoAnswersOrOnlyStepsLeaveNoRetention)
{
    const ScheduleFigures empty = read();
    EXPECT_EQ(empty.started(), 0);
    EXPECT_EQ(empty.reviews(), 0);
    EXPECT_EQ(empty.retention(), std::nullopt);

    // Wrong again and again stays in the first step; right once, then wrong, never graduates.
    for (int i = 0; i < 4; ++i) {
        answer(0, false, kNow - 3 * kDay + i * kMinute);
    }
    answer(1, true, kNow - 2 * kDay);
    answer(1, false, kNow - 2 * kDay + 10 * kMinute);
    answer(1, true, kNow - kDay);
    const ScheduleFigures steps = read();
    EXPECT_EQ(steps.started(), 2);
    EXPECT_EQ(steps.reviews(), 0);
    EXPECT_EQ(steps.retention(), std::nullopt);
    EXPECT_EQ(steps.dueToday(), 2);
    EXPECT_EQ(steps.overdue(), 2);
}

} // namespace
} // namespace sumire
