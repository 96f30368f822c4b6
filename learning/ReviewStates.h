#pragma once

#include "book/QuizDirection.h"
#include "learning/LearningRecord.h"
#include "learning/ReviewCard.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sumire {

class RecordMatcher;
class ReviewScheduler;

// The schedule of every question of a book in both directions, as it follows from the book's recorded answers.
class ReviewStates {
public:
    ReviewStates() = default;
    // `count` questions, all new.
    explicit ReviewStates(std::int32_t count);

    // Told of each answer replayed: the card before it, the mark and its time (seconds since the epoch).
    using Watch = std::function<void(const ReviewCard& before, bool right, std::int64_t time)>;

    // The states of the book `key` whose questions `matcher` knows: the quiz's cache of them when it follows from
    // every answer, else each question's answers replayed in time order (those of the same time in the order they
    // were recorded), each told to `watch`. Writes nothing. Raises the record's errors and those of reading the
    // book's texts.
    static ReviewStates load(RecordMatcher& matcher, LearningRecord& record, const std::string& key,
                             const ReviewScheduler& scheduler, const Watch& watch = {});
    // The answers replayed, those up to `until` (seconds since the epoch) when it is given.
    static ReviewStates replay(RecordMatcher& matcher, LearningRecord& record, const std::string& key,
                               const ReviewScheduler& scheduler, std::optional<std::int64_t> until = std::nullopt,
                               const Watch& watch = {});

    std::int32_t count() const { return m_count; }
    const ReviewCard& at(std::int32_t index, QuizDirection direction) const;
    ReviewCard& at(std::int32_t index, QuizDirection direction);
    // Whether the states came from the record's cache as it names the questions now, so that storing one changed
    // card keeps the cache whole.
    bool cached() const { return m_cached; }
    void setCached(bool cached) { m_cached = cached; }

    // Every card that is not new, as the record keeps it, named by the question's index and digest now.
    std::vector<LearningRecord::StoredCard> stored(RecordMatcher& matcher) const;
    LearningRecord::StoredCard stored(RecordMatcher& matcher, std::int32_t index, QuizDirection direction) const;

private:
    std::int32_t m_count = 0;
    // Forward cards, then reverse ones.
    std::vector<ReviewCard> m_cards;
    bool m_cached = false;
};

} // namespace sumire
