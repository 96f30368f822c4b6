/*
 * Sums up a book's schedule for display: how many cards were started, how likely they are to be
 * recalled, how many are due today and on the days ahead, and how many past reviews were right.
 * The first figures come from the card states alone. The share of right reviews needs the phase
 * each question was in when it was answered, so it is gathered while the answers are replayed, or
 * by a second pass over the marks when the states came from the cache.
 */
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
    // Written as a negation so that a value that is not a number lands in the first bin too,
    // instead of reaching the cast.
    if (!(recall > 0)) {
        return 0;
    }
    const auto bin = static_cast<std::size_t>(std::min(recall, 1.0) * ScheduleFigures::kRecallBins);
    // A recall of exactly 1 would give an index one past the end. With ten bins, 0.87 falls in bin
    // 8, and 1.0 gives 10, which becomes 9.
    return std::min(bin, ScheduleFigures::kRecallBins - 1);
}

} // namespace

ScheduleFigures::ScheduleFigures(const ReviewStates& states, const ReviewScheduler& scheduler, std::int64_t wall)
    : m_today(ReviewScheduler::dayOf(wall)),
      m_targetRetention(scheduler.model().retention()),
      m_reviews(reviewsUntil(wall))
{
    for (const QuizDirection direction : kDirections) {
        for (std::int32_t index = 0; index < states.count(); ++index) {
            const ReviewCard& card = states.at(index, direction);
            if (card.state == ReviewState::New) {
                continue;
            }
            ++m_started;
            ++m_recall[recallBin(scheduler.retrievability(card, wall).value_or(0))];
            // Compared by day and not by second, so a card due later today already counts as due.
            // Overdue cards are part of today's number as well.
            const std::int64_t days = std::int64_t{ReviewScheduler::dayOf(card.due)} - m_today;
            if (days <= 0) {
                ++m_dueToday;
                m_overdue += days < 0 ? 1 : 0;
            } else if (days <= kForecastDays) {
                // Tomorrow is slot 0. Cards due after the forecast's last day still count as
                // started and in the recall bins.
                ++m_forecast[static_cast<std::size_t>(days - 1)];
            }
        }
    }
}

ScheduleFigures::Reviews ScheduleFigures::reviewsUntil(std::int64_t wall)
{
    const std::int32_t today = ReviewScheduler::dayOf(wall);
    // The window holds kRetentionDays days with today as the last: were it 30 and today day 100,
    // it would begin at 4:00 on day 71.
    return {std::int64_t{today - kRetentionDays + 1} * kDay + ReviewScheduler::kDayStart, wall};
}

// The record keeps no phase with its answers; each question's phase follows from its marks in time order. The
// replay of the answers, when the schedule is not cached, finds them on its way.
ScheduleFigures ScheduleFigures::read(RecordMatcher& matcher, LearningRecord& record, const std::string& key,
                                      const ReviewScheduler& scheduler, std::int64_t time)
{
    const std::int64_t wall = wallTime(time);
    Reviews reviews = reviewsUntil(wall);
    bool replayed = false;
    const ReviewStates states =
        ReviewStates::load(matcher, record, key, scheduler, [&](const ReviewCard& before, bool right, std::int64_t at) {
            replayed = true;
            reviews.count({before.state, before.step}, right, at);
        });
    // Also reached when a replay matched no answer; the second pass then matches none either and
    // adds nothing, so no answer is counted twice.
    if (!replayed) {
        const auto count = static_cast<std::size_t>(matcher.count());
        // Laid out as the cards are, forward and then reverse, each phase beginning as new.
        std::vector<ReviewScheduler::Phase> phases(count * 2);
        record.forEachMark(key, [&](const LearningRecord::Mark& mark) {
            const std::optional<std::int32_t> index = matcher.match(mark.question.index, mark.question.digest);
            if (!index) {
                return;
            }
            const std::size_t offset = mark.direction == QuizDirection::Reverse ? count : 0;
            ReviewScheduler::Phase& phase = phases[offset + static_cast<std::size_t>(*index)];
            // Counted before the phase moves on, because a mark is judged by the phase it was
            // given in.
            reviews.count(phase, mark.right, mark.time);
            phase = ReviewScheduler::phaseAfter(phase, mark.right);
        });
    }
    ScheduleFigures figures(states, scheduler, wall);
    // The constructor only sets up an empty window of the same bounds; the counts gathered above
    // take its place.
    figures.m_reviews = reviews;
    return figures;
}

// Only answers to questions in review count, since those in steps of minutes say little about
// recall after days. Both bounds are included, and answers after the moment of the figures are
// left out.
void ScheduleFigures::Reviews::count(ReviewScheduler::Phase phase, bool mark, std::int64_t time)
{
    // No clock is a day or more off the epoch's, so the wall-clock time is needed only near the first day.
    if (phase.state != ReviewState::Review || time < first - kDay) {
        return;
    }
    const std::int64_t wall = wallTime(time);
    if (wall < first || wall > last) {
        return;
    }
    ++answers;
    right += mark ? 1 : 0;
}

std::optional<double> ScheduleFigures::retention() const
{
    // No reviews means no figure, which differs from a share of 0, and avoids dividing by zero.
    if (m_reviews.answers == 0) {
        return std::nullopt;
    }
    return static_cast<double>(m_reviews.right) / static_cast<double>(m_reviews.answers);
}

} // namespace sumire
