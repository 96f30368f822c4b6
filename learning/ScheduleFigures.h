#pragma once

#include "learning/ReviewScheduler.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace sumire {

class LearningRecord;
class RecordMatcher;
class ReviewStates;

// Where a book's schedule stands at one time, counting each question once in each direction it has been
// answered in: what is due today and overdue, what falls due on each of the coming days, how likely the started
// questions are to be recalled now, and how many of the last days' reviews were right against the retention the
// schedule aims for.
class ScheduleFigures {
public:
    static constexpr std::int32_t kForecastDays = 30;
    static constexpr std::size_t kRecallBins = 10;
    static constexpr std::int32_t kRetentionDays = 30;

    // The figures of `states` at the wall-clock time `wall`, with no reviews counted yet.
    ScheduleFigures(const ReviewStates& states, const ReviewScheduler& scheduler, std::int64_t wall);
    // The figures of the book `key` whose questions `matcher` knows, at `time` (seconds since the epoch). Writes
    // nothing; raises the record's errors and those of reading the book's texts.
    static ScheduleFigures read(RecordMatcher& matcher, LearningRecord& record, const std::string& key,
                                const ReviewScheduler& scheduler, std::int64_t time);

    // Questions answered at least once.
    std::int32_t started() const { return m_started; }
    // Started questions due by the end of today (each day ends at 4:00), and those among them due before today.
    std::int32_t dueToday() const { return m_dueToday; }
    std::int32_t overdue() const { return m_overdue; }
    // The questions falling due on each of the kForecastDays days after today, tomorrow first.
    const std::array<std::int32_t, kForecastDays>& forecast() const { return m_forecast; }
    // The day (ReviewScheduler::dayOf) of forecast()[0].
    std::int32_t tomorrow() const { return m_today + 1; }
    // The started questions by their probability of recall now: 0-10 %, ..., 90-100 % (100 % in the last).
    const std::array<std::int32_t, kRecallBins>& recall() const { return m_recall; }

    // The answers of today and the kRetentionDays - 1 days before it given to questions in review, the steps of
    // minutes and the first answers left out, and how many of them were right.
    std::int64_t reviews() const { return m_reviews.answers; }
    std::int64_t rightReviews() const { return m_reviews.right; }
    // Right reviews per review; none before the first review.
    std::optional<double> retention() const;
    // The retention the schedule aims for, in (0, 1).
    double targetRetention() const { return m_targetRetention; }

private:
    // The reviews from the wall-clock time `first` up to `last`, as they are counted.
    struct Reviews {
        std::int64_t first = 0;
        std::int64_t last = 0;
        std::int64_t answers = 0;
        std::int64_t right = 0;

        // Counts an answer given at `time` (seconds since the epoch) to a question in `phase`.
        void count(ReviewScheduler::Phase phase, bool mark, std::int64_t time);
    };
    static Reviews reviewsUntil(std::int64_t wall);

    std::int32_t m_today;
    double m_targetRetention;
    std::int32_t m_started = 0;
    std::int32_t m_dueToday = 0;
    std::int32_t m_overdue = 0;
    std::array<std::int32_t, kForecastDays> m_forecast{};
    std::array<std::int32_t, kRecallBins> m_recall{};
    Reviews m_reviews;
};

} // namespace sumire
