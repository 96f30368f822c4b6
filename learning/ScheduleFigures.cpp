#include "learning/ScheduleFigures.h"

#include "learning/LearningRecord.h"
#include "learning/LocalDay.h"
#include "learning/RecordMatcher.h"
#include "learning/ReviewStates.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace sumire {

namespace {

constexpr std::int64_t kDay = 86400;
constexpr QuizDirection kDirections[] = {QuizDirection::Forward, QuizDirection::Reverse};

std::size_t recallBin(double recall)
{
    if (!(recall > 0)) {
        return 0;
    }
    const auto bin = static_cast<std::size_t>(std::min(recall, 1.0) * ScheduleFigures::kRecallBins);
    return std::min(bin, ScheduleFigures::kRecallBins - 1);
}

} // namespace

ScheduleFigures::ScheduleFigures(const ReviewStates& states, const ReviewScheduler& scheduler, std::int64_t wall)
    : m_wall(wall),
      m_today(ReviewScheduler::dayOf(wall)),
      m_firstCounted(std::int64_t{m_today - kRetentionDays + 1} * kDay + ReviewScheduler::kDayStart),
      m_targetRetention(scheduler.model().retention())
{
    for (const QuizDirection direction : kDirections) {
        for (std::int32_t index = 0; index < states.count(); ++index) {
            const ReviewCard& card = states.at(index, direction);
            if (card.state == ReviewState::New) {
                continue;
            }
            ++m_started;
            ++m_recall[recallBin(scheduler.retrievability(card, wall).value_or(0))];
            const std::int64_t days = std::int64_t{ReviewScheduler::dayOf(card.due)} - m_today;
            if (days <= 0) {
                ++m_dueToday;
                m_overdue += days < 0 ? 1 : 0;
            } else if (days <= kForecastDays) {
                ++m_forecast[static_cast<std::size_t>(days - 1)];
            }
        }
    }
}

// The record keeps no phase with its answers; each question's phase follows from its marks in time order.
ScheduleFigures ScheduleFigures::read(RecordMatcher& matcher, LearningRecord& record, const std::string& key,
                                      const ReviewScheduler& scheduler, std::int64_t time)
{
    ScheduleFigures figures(ReviewStates::load(matcher, record, key, scheduler), scheduler, wallTime(time));
    const auto count = static_cast<std::size_t>(matcher.count());
    std::vector<ReviewScheduler::Phase> phases(count * 2);
    record.forEachAnswer(key, [&](const RecordedAnswer& answer) {
        const std::optional<std::int32_t> index = matcher.match(answer.index, answer.digest);
        if (!index) {
            return;
        }
        const std::size_t offset = answer.direction == QuizDirection::Reverse ? count : 0;
        ReviewScheduler::Phase& phase = phases[offset + static_cast<std::size_t>(*index)];
        figures.countAnswer(phase, answer.right, answer.time);
        phase = ReviewScheduler::phaseAfter(phase, answer.right);
    });
    return figures;
}

void ScheduleFigures::countAnswer(ReviewScheduler::Phase phase, bool right, std::int64_t time)
{
    // No clock is a day or more off the epoch's, so the wall-clock time is needed only near the first day.
    if (phase.state != ReviewState::Review || time < m_firstCounted - kDay) {
        return;
    }
    const std::int64_t wall = wallTime(time);
    if (wall < m_firstCounted || wall > m_wall) {
        return;
    }
    ++m_reviews;
    m_rightReviews += right ? 1 : 0;
}

std::optional<double> ScheduleFigures::retention() const
{
    if (m_reviews == 0) {
        return std::nullopt;
    }
    return static_cast<double>(m_rightReviews) / static_cast<double>(m_reviews);
}

} // namespace sumire
