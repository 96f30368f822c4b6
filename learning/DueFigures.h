#pragma once

#include "book/QuizDirection.h"
#include "learning/ReviewCard.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace sumire {

class ReviewScheduler;
class ReviewStates;

// Where each question of a book stands in its schedule at one time, and how much is due.
class DueFigures {
public:
    struct Question {
        std::int32_t index = 0;
        QuizDirection direction = QuizDirection::Forward;
        ReviewCard card;
        // None for a new question.
        std::optional<double> retrievability;
    };

    // The figures of `states` at `time` (seconds since the epoch) in each of `directions`.
    DueFigures(const ReviewStates& states, const ReviewScheduler& scheduler, std::int32_t newPerDay, std::int64_t time,
               std::span<const QuizDirection> directions);

    const std::vector<Question>& questions() const { return m_questions; }
    // Started questions due by now, and by the end of the day (which ends at 4:00).
    std::int32_t dueNow() const { return m_dueNow; }
    std::int32_t dueToday() const { return m_dueToday; }
    // The new questions the day's limit still lets in.
    std::int32_t newToday() const { return m_newToday; }

private:
    std::vector<Question> m_questions;
    std::int32_t m_dueNow = 0;
    std::int32_t m_dueToday = 0;
    std::int32_t m_newToday = 0;
};

} // namespace sumire
