#pragma once

#include "learning/Fsrs.h"
#include "learning/ReviewCard.h"

#include <cstdint>
#include <optional>
#include <span>

namespace sumire {

// The schedule of a question from its answers, as the reference schedulers of FSRS make it without random fuzz:
// a new question goes through steps of 1 and 10 minutes, a forgotten one through one step of 10 minutes, and
// a question in review is due its interval in days after its last answer. Days start at 4:00 on the learner's
// clock, so that an evening's late practice belongs to that evening's day.
class ReviewScheduler {
public:
    static constexpr std::int64_t kDayStart = 4 * 3600;
    static constexpr std::int32_t kLearningSteps[] = {1, 10};
    static constexpr std::int32_t kRelearningSteps[] = {10};

    // The day (since 1970-01-01) in which the wall-clock time `wall` falls, each starting at 4:00.
    static std::int32_t dayOf(std::int64_t wall);

    // Where a card stands among its steps.
    struct Phase {
        ReviewState state = ReviewState::New;
        std::int32_t step = 0;

        bool operator==(const Phase&) const = default;
    };
    // The phase after a right or wrong answer to a card in `phase`. It follows from the marks alone, whenever they
    // were given, since every step is shorter than a day: so the phase of every past answer can be found without
    // the memory model.
    static Phase phaseAfter(Phase phase, bool right);

    explicit ReviewScheduler(double retention = Fsrs::kDefaultRetention);

    const Fsrs& model() const { return m_model; }
    // The card after a right (Good) or wrong (Again) answer at `wall`.
    ReviewCard answer(const ReviewCard& card, bool right, std::int64_t wall) const;
    // The probability of recall at `wall`; none for a question never answered.
    std::optional<double> retrievability(const ReviewCard& card, std::int64_t wall) const;
    std::int32_t elapsedDays(const ReviewCard& card, std::int64_t wall) const;

private:
    ReviewCard reviewed(const ReviewCard& card, bool right, std::int64_t wall) const;
    static void takeStep(ReviewCard& card, Phase phase, std::int64_t wall);
    void scheduleReview(ReviewCard& card, std::int32_t interval, std::int64_t wall) const;

    Fsrs m_model;
};

} // namespace sumire
