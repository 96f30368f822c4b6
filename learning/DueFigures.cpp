/*
 * Walks every question in each direction once, keeping its card and recall and counting what is
 * due. Due times are compared in wall time, and days come from ReviewScheduler::dayOf().
 */
#include "learning/DueFigures.h"

#include "learning/LocalDay.h"
#include "learning/ReviewScheduler.h"
#include "learning/ReviewStates.h"

#include <algorithm>

namespace sumire {

DueFigures::DueFigures(const ReviewStates& states, const ReviewScheduler& scheduler, std::int32_t newPerDay,
                       std::int64_t time, std::span<const QuizDirection> directions)
{
    const std::int64_t wall = wallTime(time);
    const std::int32_t today = ReviewScheduler::dayOf(wall);
    for (const QuizDirection direction : directions) {
        std::int32_t fresh = 0;
        std::int32_t begunToday = 0;
        for (std::int32_t index = 0; index < states.count(); ++index) {
            const ReviewCard& card = states.at(index, direction);
            m_questions.push_back({index, direction, card, scheduler.retrievability(card, wall)});
            if (card.state == ReviewState::New) {
                ++fresh;
                continue;
            }
            begunToday += ReviewScheduler::dayOf(card.firstAnswer) == today ? 1 : 0;
            m_dueNow += card.due <= wall ? 1 : 0;
            m_dueToday += ReviewScheduler::dayOf(card.due) <= today ? 1 : 0;
        }
        // The limit holds for each direction by itself. With newPerDay 20, 5 begun today and 8
        // fresh, 15 are left but only 8 exist, so 8 are added; with 25 begun, none.
        m_newToday += std::clamp(newPerDay - begunToday, 0, fresh);
    }
}

} // namespace sumire
