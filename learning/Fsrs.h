#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace sumire {

// How the learner answered, as FSRS rates it: a right answer is Good, a wrong one Again. Hard is only asked
// for, never given, since the review interval of Good is kept longer than Hard's.
enum class Rating : std::int32_t { Again = 1, Hard = 2, Good = 3 };

// What the model knows of one question: the days after which recall falls to 90 %, and how hard it is (1-10).
struct MemoryState {
    double stability = 0;
    double difficulty = 0;

    bool operator==(const MemoryState&) const = default;
};

// FSRS-6, the model of memory, with its 21 default parameters. Its results are rounded to 8 decimals where the
// reference scheduler rounds them, so that schedules come out the same to the day.
class Fsrs {
public:
    static constexpr std::array<double, 21> kDefaultWeights = {0.212,  1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194,
                                                               0.001,  1.8722, 0.1666, 0.796,  1.4835, 0.0614, 0.2629,
                                                               1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542};
    static constexpr double kDefaultRetention = 0.9;
    static constexpr std::int32_t kMaximumInterval = 36500;

    // `retention` is the probability of recall to aim for at each review, in (0, 1).
    explicit Fsrs(double retention = kDefaultRetention);

    double retention() const { return m_retention; }
    // The probability of recall `elapsedDays` after the last answer.
    double retrievability(double elapsedDays, double stability) const;
    // Whole days until recall falls to the retention: at least 1, at most kMaximumInterval.
    std::int32_t interval(double stability) const;

    // The memory after an answer `elapsedDays` after the last (0 on the same day); a question never answered
    // has no memory. `recall` is the retrievability at the answer when the caller has it already.
    MemoryState next(std::optional<MemoryState> memory, std::int32_t elapsedDays, Rating rating,
                     std::optional<double> recall = std::nullopt) const;

private:
    double initialDifficulty(Rating rating) const;
    double nextDifficulty(double difficulty, Rating rating) const;
    double recallStability(const MemoryState& memory, double recall, Rating rating) const;
    double forgetStability(const MemoryState& memory, double recall) const;
    double shortTermStability(double stability, Rating rating) const;

    double m_retention;
    double m_decay;
    double m_factor;
    double m_intervalModifier;
};

} // namespace sumire
