/*
 * Turns a card and a mark into the next card: the memory model gives the new stability, the phase
 * rules say whether the card takes a step of minutes or goes to review, and one of two helpers
 * sets the state, step, interval and due time together. Cards in review take a path of their own,
 * which weighs two ratings and counts lapses. Nothing here reads a clock or keeps state between
 * calls; each time is passed in as wall-clock seconds.
 */
#include "learning/ReviewScheduler.h"

#include <algorithm>

namespace sumire {

namespace {

constexpr std::int64_t kDay = 86400;
constexpr std::int32_t kMinutesOfDay = 1440;

constexpr bool shorterThanADay(std::span<const std::int32_t> steps)
{
    return std::ranges::all_of(steps, [](std::int32_t minutes) { return minutes > 0 && minutes < kMinutesOfDay; });
}
// phaseAfter() leaves time out on this ground.
static_assert(shorterThanADay(ReviewScheduler::kLearningSteps) && shorterThanADay(ReviewScheduler::kRelearningSteps));

// The steps of minutes of a card in `state`: those after a lapse, or those of a new question.
std::span<const std::int32_t> stepsOf(ReviewState state)
{
    if (state == ReviewState::Relearning) {
        return ReviewScheduler::kRelearningSteps;
    }
    return ReviewScheduler::kLearningSteps;
}

} // namespace

// Rounds down for times before the first day's start as well, where plain division would round
// toward zero. For 3:00 on 1970-01-01, shifted is -3600 and the result is -1, the day before.
std::int32_t ReviewScheduler::dayOf(std::int64_t wall)
{
    const std::int64_t shifted = wall - kDayStart;
    return static_cast<std::int32_t>(shifted >= 0 ? shifted / kDay : (shifted - kDay + 1) / kDay);
}

ReviewScheduler::ReviewScheduler(double retention) : m_model(retention) {}

// Counts day starts passed, not spans of 24 hours: from 3:50 to 4:10 is one day. A clock set back
// gives 0, not a negative number.
std::int32_t ReviewScheduler::elapsedDays(const ReviewCard& card, std::int64_t wall) const
{
    if (card.state == ReviewState::New) {
        return 0;
    }
    return std::max(dayOf(wall) - dayOf(card.lastAnswer), 0);
}

std::optional<double> ReviewScheduler::retrievability(const ReviewCard& card, std::int64_t wall) const
{
    if (card.state == ReviewState::New) {
        return std::nullopt;
    }
    return m_model.retrievability(elapsedDays(card, wall), card.memory.stability);
}

// A new question answered right goes to the 10-minute step, and right again to review. A wrong
// answer sends it back to the 1-minute step. A forgotten review gets the single 10-minute step,
// repeated until it is right.
ReviewScheduler::Phase ReviewScheduler::phaseAfter(Phase phase, bool right)
{
    if (phase.state == ReviewState::Review) {
        return right ? phase : Phase{ReviewState::Relearning, 0};
    }
    const std::span<const std::int32_t> steps = stepsOf(phase.state);
    const ReviewState inSteps =
        phase.state == ReviewState::Relearning ? ReviewState::Relearning : ReviewState::Learning;
    const std::size_t step = static_cast<std::size_t>(std::max(phase.step, 0));
    // A step beyond the table, as a card kept under longer tables could hold, goes to review
    // whatever the mark, so the table is not read past its end.
    if (step >= steps.size()) {
        return {ReviewState::Review, 0};
    }
    if (!right) {
        return {inSteps, 0};
    }
    if (step + 1 < steps.size()) {
        return {inSteps, static_cast<std::int32_t>(step + 1)};
    }
    return {ReviewState::Review, 0};
}

ReviewCard ReviewScheduler::answer(const ReviewCard& card, bool right, std::int64_t wall) const
{
    if (card.state == ReviewState::Review) {
        return reviewed(card, right, wall);
    }
    const Rating rating = right ? Rating::Good : Rating::Again;
    ReviewCard next = card;
    const bool fresh = card.state == ReviewState::New;
    // A new card's memory holds only defaults, so the model is given none and makes the first
    // state from the rating alone.
    next.memory = m_model.next(fresh ? std::nullopt : std::optional(card.memory), elapsedDays(card, wall), rating);
    next.lastAnswer = wall;
    if (fresh) {
        next.firstAnswer = wall;
    }
    const Phase phase = phaseAfter({card.state, card.step}, right);
    if (phase.state == ReviewState::Review) {
        scheduleReview(next, m_model.interval(next.memory.stability), wall);
    } else {
        takeStep(next, phase, wall);
    }
    return next;
}

// A review rates Hard as well as Good, so that Good's interval is at least a day longer than Hard's would be.
ReviewCard ReviewScheduler::reviewed(const ReviewCard& card, bool right, std::int64_t wall) const
{
    const std::int32_t elapsed = elapsedDays(card, wall);
    const double recall = m_model.retrievability(elapsed, card.memory.stability);
    ReviewCard next = card;
    next.lastAnswer = wall;
    if (!right) {
        next.memory = m_model.next(card.memory, elapsed, Rating::Again, recall);
        takeStep(next, phaseAfter({card.state, card.step}, false), wall);
        // Only forgetting a card in review counts as a lapse; wrong answers during relearning do
        // not pass here.
        ++next.lapses;
        return next;
    }
    const MemoryState hard = m_model.next(card.memory, elapsed, Rating::Hard, recall);
    next.memory = m_model.next(card.memory, elapsed, Rating::Good, recall);
    const std::int32_t good = m_model.interval(next.memory.stability);
    // Hard is capped at Good before the day is added: Hard 5 and Good 5 give 6 days, Hard 5 and
    // Good 8 stay at 8, and Hard 9 and Good 7 give 8.
    const std::int32_t shorter = std::min(m_model.interval(hard.stability), good);
    scheduleReview(next, std::max(good, shorter + 1), wall);
    return next;
}

void ReviewScheduler::takeStep(ReviewCard& card, Phase phase, std::int64_t wall)
{
    const std::span<const std::int32_t> steps = stepsOf(phase.state);
    card.state = phase.state;
    card.step = phase.step;
    card.interval = 0;
    card.due = wall + std::int64_t{steps[static_cast<std::size_t>(phase.step)]} * 60;
}

void ReviewScheduler::scheduleReview(ReviewCard& card, std::int32_t interval, std::int64_t wall) const
{
    card.state = ReviewState::Review;
    card.step = 0;
    card.interval = interval;
    // Keeps the time of day of the answer. Answered at 22:00 with interval 3, it is due at 22:00
    // three days later, but code comparing by dayOf() takes it from 4:00 that day.
    card.due = wall + std::int64_t{interval} * kDay;
}

} // namespace sumire
