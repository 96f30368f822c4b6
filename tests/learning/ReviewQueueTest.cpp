#include "learning/ReviewQueue.h"

#include "book/Question.h"
#include "book/QuizBook.h"
#include "learning/AnswerRecorder.h"
#include "learning/LearningRecord.h"
#include "learning/LocalDay.h"
#include "learning/QuestionDigest.h"
#include "support/TempDir.h"
#include "support/TimeZone.h"

#include <gtest/gtest.h>
#include <set>
#include <tuple>

namespace sumire {
namespace {

constexpr std::int64_t kMinute = 60;
constexpr std::int64_t kDay = 86400;
// 2026-05-10 12:00:00 UTC.
constexpr std::int64_t kNoon = 1778414400;
const std::string kBook = "英単語/基本.IDX";

// A book of `count` questions whose texts have the digests 1000, 1001, ...: the matcher sees no other book.
RecordMatcher matcherOf(std::int32_t count, std::uint64_t base = 1000)
{
    return RecordMatcher(count, [base](std::int32_t index) { return base + static_cast<std::uint64_t>(index); });
}

class ReviewQueueTest : public ::testing::Test {
protected:
    // Recorded directly, as `history --add` or an earlier run would have.
    void recordAnswer(std::int32_t index, bool right, std::int64_t time,
                      QuizDirection direction = QuizDirection::Forward, std::uint64_t base = 1000)
    {
        m_record.add({time, localDay(time), kBook, index, base + static_cast<std::uint64_t>(index), direction, right});
    }

    ReviewQueue loaded(std::int32_t count, std::int32_t newPerDay = 20)
    {
        ReviewQueue queue(0.9, newPerDay, [this] { return m_now; });
        queue.load(matcherOf(count), m_record, kBook);
        return queue;
    }

    // Asks and answers right whatever the queue gives, until it gives nothing, and returns the questions asked.
    std::vector<std::int32_t> drain(ReviewQueue& queue, QuizDirection direction = QuizDirection::Forward,
                                    std::int32_t count = 100)
    {
        std::vector<std::int32_t> asked;
        while (const std::optional<std::int32_t> index = queue.pick({0, count, true}, direction)) {
            asked.push_back(*index);
            queue.answer(*index, direction, true, m_now);
            if (asked.size() > 1000) {
                break;
            }
        }
        return asked;
    }

    test::TimeZone m_utc{"UTC"};
    test::TempDir m_dir;
    LearningRecord m_record{m_dir.file("SUMIRE.DB")};
    std::int64_t m_now = kNoon;
};

TEST_F(ReviewQueueTest, AsksStepsDueThenReviewsByRecallThenNewThenStepsEarly)
{
    recordAnswer(0, true, kNoon - 3 * kDay); // in review, due yesterday
    recordAnswer(0, true, kNoon - 3 * kDay + 10 * kMinute);
    recordAnswer(1, true, kNoon - 1 * kDay); // in review, due tomorrow
    recordAnswer(1, true, kNoon - 1 * kDay + 10 * kMinute);
    recordAnswer(2, true, kNoon - 10 * kDay); // in review, long overdue: the lowest recall
    recordAnswer(2, true, kNoon - 10 * kDay + 10 * kMinute);
    recordAnswer(3, false, kNoon - 5 * kMinute); // a step due 4 minutes ago
    recordAnswer(4, false, kNoon - 2 * kMinute); // a step due 1 minute ago
    recordAnswer(5, true, kNoon - 5 * kMinute);  // a step due in 5 minutes
    ReviewQueue queue = loaded(8, 4);

    const std::vector<std::int32_t> asked = drain(queue, QuizDirection::Forward, 8);
    ASSERT_GE(asked.size(), 6u);
    EXPECT_EQ(std::vector<std::int32_t>(asked.begin(), asked.begin() + 6),
              (std::vector<std::int32_t>{3, 4, 2, 0, 6, 5}));
    EXPECT_EQ(std::count(asked.begin(), asked.end(), 1), 0);
    EXPECT_EQ(std::count(asked.begin(), asked.end(), 7), 0) << "four new questions a day, three of them begun before";
    EXPECT_EQ(queue.states().at(0, QuizDirection::Forward).state, ReviewState::Review);
    EXPECT_EQ(queue.endMessage({0, 8, true}, QuizDirection::Forward),
              "今日の復習は終わりました。次の復習は 5月11日 (4 問) です。");
}

TEST_F(ReviewQueueTest, AsksOnlyWithinTheRange)
{
    recordAnswer(0, false, kNoon - 5 * kMinute);
    ReviewQueue queue = loaded(6, 20);
    EXPECT_EQ(queue.pick({2, 3, true}, QuizDirection::Forward), 2);
    EXPECT_EQ(queue.pick({0, 3, true}, QuizDirection::Forward), 0);
    EXPECT_EQ(ReviewQueue(0.9, 20, [] { return kNoon; }).pick({0, 3, true}, QuizDirection::Forward), std::nullopt)
        << "nothing before the schedule is loaded";
}

// The limit counts the new questions first answered on the learner's day, in each direction apart.
TEST_F(ReviewQueueTest, LimitsNewQuestionsPerDayAndDirection)
{
    ReviewQueue queue = loaded(10, 3);
    const std::vector<std::int32_t> forward = drain(queue, QuizDirection::Forward, 10);
    EXPECT_EQ(std::set<std::int32_t>(forward.begin(), forward.end()), (std::set<std::int32_t>{0, 1, 2}));
    EXPECT_EQ(queue.newToday(QuizDirection::Forward, ReviewScheduler::dayOf(wallTime(m_now))), 3);
    EXPECT_EQ(queue.pick({0, 10, true}, QuizDirection::Reverse), 0) << "the reverse direction has its own";

    m_now = kNoon + 16 * 3600 - kMinute;
    EXPECT_EQ(queue.pick({0, 10, true}, QuizDirection::Forward), std::nullopt) << "03:59 is still the same day";
    m_now += kMinute;
    EXPECT_EQ(queue.pick({0, 10, true}, QuizDirection::Forward), 3) << "04:00 starts the next day";
}

// What is left for the status line: reviews due today, steps the quiz asks in this session, and the new questions
// today's allowance still takes, within the range.
TEST_F(ReviewQueueTest, LeftCountsWhatIsDueAndTheNewQuestionsAllowed)
{
    recordAnswer(5, true, kNoon - 30 * kDay);
    recordAnswer(5, true, kNoon - 29 * kDay);
    ReviewQueue queue = loaded(10, 3);
    const auto left = [&](QuizRange range) {
        const QuizQueue::Left figures = queue.left(range, QuizDirection::Forward);
        return std::pair(figures.due, figures.fresh);
    };
    EXPECT_EQ(left({0, 10, true}), std::pair(1, 3));
    EXPECT_EQ(left({0, 2, true}), std::pair(0, 2));
    queue.answer(0, QuizDirection::Forward, false, m_now);
    EXPECT_EQ(left({0, 10, true}), std::pair(2, 2)) << "a step of a minute is asked ahead, so it is left";
    queue.answer(2, QuizDirection::Forward, true, m_now);
    EXPECT_EQ(left({0, 10, true}), std::pair(3, 1));
    EXPECT_EQ(queue.left({0, 10, true}, QuizDirection::Reverse).fresh, 3);
}

// A question keeps its memory when questions before it come or go, and starts as new when its texts change; each
// direction has a schedule of its own.
TEST_F(ReviewQueueTest, ReplaysEachQuestionsAnswersInTimeOrder)
{
    recordAnswer(1, true, kNoon - 2 * kDay + 10 * kMinute);
    recordAnswer(1, true, kNoon - 2 * kDay); // recorded later, answered earlier
    recordAnswer(2, false, kNoon - kDay, QuizDirection::Reverse);
    recordAnswer(3, true, kNoon - kDay, QuizDirection::Forward, 5000); // its texts have changed since

    // Question 1 now stands at index 3, after two new questions.
    RecordMatcher matcher(6, [](std::int32_t index) {
        const std::uint64_t digests[] = {1000, 7000, 7001, 1001, 1002, 1003};
        return digests[index];
    });
    const ReviewStates states = ReviewStates::load(matcher, m_record, kBook, ReviewScheduler(0.9));
    EXPECT_FALSE(states.cached());
    const ReviewCard& moved = states.at(3, QuizDirection::Forward);
    EXPECT_EQ(moved.state, ReviewState::Review);
    EXPECT_EQ(wallTimeText(moved.due), "2026-05-10 12:10:00");
    EXPECT_EQ(states.at(3, QuizDirection::Reverse).state, ReviewState::New);
    EXPECT_EQ(states.at(4, QuizDirection::Reverse).state, ReviewState::Learning);
    EXPECT_EQ(states.at(4, QuizDirection::Forward).state, ReviewState::New);
    EXPECT_EQ(states.at(5, QuizDirection::Forward).state, ReviewState::New);
}

// The quiz stores the schedule with each answer; a reader finds it current until an answer comes another way.
TEST_F(ReviewQueueTest, KeepsTheScheduleWithEachAnswer)
{
    recordAnswer(0, true, kNoon - 3 * kDay);
    Question question;
    AnswerRecorder recorder(m_record);
    ReviewQueue queue(0.9, 20, [] { return now(); });
    queue.load(matcherOf(4), m_record, kBook);
    ASSERT_EQ(recorder.record(kBook, 1, question, QuizDirection::Forward, true, &queue), std::nullopt);
    ASSERT_EQ(recorder.record(kBook, 2, question, QuizDirection::Reverse, false, &queue), std::nullopt);

    RecordMatcher matcher = matcherOf(4);
    const ReviewStates cached = ReviewStates::load(matcher, m_record, kBook, ReviewScheduler(0.9));
    EXPECT_TRUE(cached.cached());
    for (const QuizDirection direction : {QuizDirection::Forward, QuizDirection::Reverse}) {
        for (std::int32_t index = 0; index < 4; ++index) {
            EXPECT_EQ(cached.at(index, direction), queue.states().at(index, direction)) << index;
        }
    }
    EXPECT_FALSE(ReviewStates::load(matcher, m_record, kBook, ReviewScheduler(0.8)).cached())
        << "another retention schedules anew";
    recordAnswer(3, true, kNoon);
    EXPECT_FALSE(ReviewStates::load(matcher, m_record, kBook, ReviewScheduler(0.9)).cached());
}

// Taking back the answers of a run, the last first, leaves the record, its sums per day, its list of questions and
// the schedule as they were before each answer, back to before the first.
TEST_F(ReviewQueueTest, TakingAnswersBackRestoresTheRecordAndTheSchedule)
{
    // The recorder digests the questions it is given, here all the same empty one.
    Question question;
    const std::uint64_t digest = QuestionDigest::of(question);
    const RecordMatcher matcher(4, [digest](std::int32_t) { return digest; });
    m_record.add({kNoon - 3 * kDay, localDay(kNoon - 3 * kDay), kBook, 1, digest, QuizDirection::Forward, true});
    AnswerRecorder recorder(m_record);
    ReviewQueue queue(0.9, 20, [] { return now(); });
    queue.load(matcher, m_record, kBook);
    recorder.setReview(&queue);
    struct Before {
        std::vector<DayFigure> days;
        std::vector<RecordedQuestion> questions;
        ReviewStates states;
    };
    std::vector<Before> before;
    const std::vector<std::tuple<std::int32_t, QuizDirection, bool>> marks = {{0, QuizDirection::Forward, true},
                                                                              {1, QuizDirection::Forward, false},
                                                                              {0, QuizDirection::Forward, false},
                                                                              {2, QuizDirection::Reverse, true}};
    for (const auto& [index, direction, right] : marks) {
        before.push_back({m_record.days(kBook), m_record.questions(kBook), queue.states()});
        ASSERT_EQ(recorder.record(kBook, index, question, direction, right, &queue), std::nullopt);
    }
    EXPECT_EQ(recorder.takeBackMark(0, QuizDirection::Forward, true), std::nullopt);
    EXPECT_EQ(m_record.days(kBook).back().answers, 4u) << "not the last mark: nothing taken back";
    for (std::size_t k = marks.size(); k-- > 0;) {
        const auto& [index, direction, right] = marks[k];
        ASSERT_EQ(recorder.takeBackMark(index, direction, right), std::nullopt);
        EXPECT_EQ(m_record.days(kBook), before[k].days) << k;
        EXPECT_EQ(m_record.questions(kBook), before[k].questions) << k;
        for (const QuizDirection side : {QuizDirection::Forward, QuizDirection::Reverse}) {
            for (std::int32_t question = 0; question < 4; ++question) {
                EXPECT_EQ(queue.states().at(question, side), before[k].states.at(question, side)) << k << question;
            }
        }
    }
    EXPECT_EQ(recorder.takeBackMark(1, QuizDirection::Forward, true), std::nullopt) << "nothing of this run is left";
    EXPECT_EQ(m_record.days(kBook).size(), 1u);
    ASSERT_EQ(recorder.record(kBook, 3, question, QuizDirection::Forward, true, &queue), std::nullopt);
    RecordMatcher reading = matcher;
    const ReviewStates cached = ReviewStates::load(reading, m_record, kBook, ReviewScheduler(0.9));
    EXPECT_TRUE(cached.cached()) << "the schedule goes on from the record";
    EXPECT_EQ(cached.at(3, QuizDirection::Forward), queue.states().at(3, QuizDirection::Forward));
}

// The quiz cannot run under review when its answers cannot be recorded; it is told why.
TEST_F(ReviewQueueTest, PrepareSaysWhyTheAnswersCannotBeRecorded)
{
    QuizBook closed{NoticeSink::unheard()};
    ReviewQueue queue(0.9, 20, [] { return kNoon; });
    EXPECT_EQ(queue.prepare(closed, m_record, kBook, true), "学習の記録を書き込めないため、解答を記録に残せません。");
    EXPECT_FALSE(queue.loaded());
    EXPECT_EQ(queue.prepare(closed, m_record, kBook, false), std::nullopt);
    EXPECT_TRUE(queue.loaded());

    test::writeFile(m_dir.file("OTHER.DB"), std::string(4096, 'x'));
    LearningRecord damaged(m_dir.file("OTHER.DB"));
    const std::optional<std::string> refusal = queue.prepare(closed, damaged, kBook, false);
    ASSERT_TRUE(refusal.has_value());
    EXPECT_NE(refusal->find("OTHER.DB"), std::string::npos) << *refusal;
    EXPECT_FALSE(queue.loaded());
}

} // namespace
} // namespace sumire
