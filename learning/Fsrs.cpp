/*
 * Computes how an answer changes the memory of a question and how long it may then rest. next()
 * picks one of the stability formulas by the days elapsed and the rating, and interval() turns the
 * resulting stability into days. The object holds only constants derived from the retention, so
 * each result depends on the arguments alone.
 */
#include "learning/Fsrs.h"

#include <algorithm>
#include <cmath>

namespace sumire {

namespace {

constexpr const std::array<double, 21>& w = Fsrs::kDefaultWeights;
constexpr double kMinimumStability = 0.001;
constexpr double kMaximumStability = 36500;

// Rounds half up, as the reference's Math.round does.
double roundHalfUp(double value)
{
    // For negative halves this differs from std::round: -2.5 gives -2, not -3.
    const double down = std::floor(value);
    return value - down >= 0.5 ? down + 1 : down;
}

double round8(double value)
{
    return roundHalfUp(value * 1e8) / 1e8;
}

double grade(Rating rating)
{
    return static_cast<double>(rating);
}

} // namespace

Fsrs::Fsrs(double retention) : m_retention(retention), m_decay(-w[20])
{
    // Chosen so that retrievability() is 0.9 when the elapsed days equal the stability. The
    // interval modifier divides by this factor, so it comes second; at a retention of 0.9 it is
    // about 1, and a stability of 2.3065 gives 2 days.
    m_factor = round8(std::exp(std::log(0.9) / m_decay) - 1);
    m_intervalModifier = round8((std::pow(retention, 1 / m_decay) - 1) / m_factor);
}

double Fsrs::retrievability(double elapsedDays, double stability) const
{
    return round8(std::pow(1 + m_factor * elapsedDays / stability, m_decay));
}

std::int32_t Fsrs::interval(double stability) const
{
    const double days = roundHalfUp(stability * m_intervalModifier);
    // Clamped while still a double, so that the cast cannot overflow.
    return static_cast<std::int32_t>(std::clamp(days, 1.0, static_cast<double>(kMaximumInterval)));
}

double Fsrs::initialDifficulty(Rating rating) const
{
    return round8(w[4] - std::exp((grade(rating) - 1) * w[5]) + 1);
}

// The step towards 1 or 10 shrinks as the difficulty nears 10, and every answer pulls it a little back towards
// the difficulty of a first Easy answer.
double Fsrs::nextDifficulty(double difficulty, Rating rating) const
{
    const double delta = -w[6] * (grade(rating) - 3);
    const double damped = difficulty + round8(delta * (10 - difficulty) / 9);
    // Not clamped: it is about -4.77. From difficulty 5, Good therefore gives about 4.99 and Again
    // about 8.34.
    const double easy = round8(w[4] - std::exp(3 * w[5]) + 1);
    return std::clamp(round8(w[7] * easy + (1 - w[7]) * damped), 1.0, 10.0);
}

double Fsrs::recallStability(const MemoryState& memory, double recall, Rating rating) const
{
    const double hardPenalty = rating == Rating::Hard ? w[15] : 1;
    const double s = memory.stability;
    // At a recall of 1 the growth is 0; the lower the recall, the more a right answer adds.
    const double growth = std::exp(w[8]) * (11 - memory.difficulty) * std::pow(s, -w[9]) *
                          (std::exp((1 - recall) * w[10]) - 1) * hardPenalty;
    return round8(std::clamp(s * (1 + growth), kMinimumStability, kMaximumStability));
}

double Fsrs::forgetStability(const MemoryState& memory, double recall) const
{
    const double s = w[11] * std::pow(memory.difficulty, -w[12]) * (std::pow(memory.stability + 1, w[13]) - 1) *
                     std::exp((1 - recall) * w[14]);
    return round8(std::clamp(s, kMinimumStability, kMaximumStability));
}

// An answer on the same day as the last: a right one never lowers the stability.
double Fsrs::shortTermStability(double stability, Rating rating) const
{
    double increase = std::pow(stability, -w[19]) * std::exp(w[17] * (grade(rating) - 3 + w[18]));
    // Good at stability 2.3065 yields a factor of about 0.9945, which is raised to 1 here.
    if (rating >= Rating::Hard) {
        increase = std::max(increase, 1.0);
    }
    return round8(std::clamp(stability * increase, kMinimumStability, kMaximumStability));
}

MemoryState Fsrs::next(std::optional<MemoryState> memory, std::int32_t elapsedDays, Rating rating,
                       std::optional<double> recall) const
{
    // A memory of all zeros counts as none, which also keeps a zero stability out of the division
    // in retrievability().
    if (!memory || (memory->stability == 0 && memory->difficulty == 0)) {
        return {std::max(w[static_cast<std::size_t>(rating) - 1], 0.1),
                std::clamp(initialDifficulty(rating), 1.0, 10.0)};
    }
    const double r = recall ? *recall : retrievability(elapsedDays, memory->stability);
    double stability;
    // Tested before the rating, so a wrong answer on the same day takes the short-term formula
    // too.
    if (elapsedDays == 0) {
        stability = shortTermStability(memory->stability, rating);
    } else if (rating == Rating::Again) {
        // A lapse never leaves the memory stronger than a same-day lapse would.
        const double floor = round8(memory->stability / std::exp(w[17] * w[18]));
        // Takes the smaller of the two values; forgetStability() is at least kMinimumStability, so
        // the bounds are in order.
        stability = std::clamp(floor, kMinimumStability, forgetStability(*memory, r));
    } else {
        stability = recallStability(*memory, r, rating);
    }
    return {stability, nextDifficulty(memory->difficulty, rating)};
}

} // namespace sumire
