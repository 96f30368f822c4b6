/*
 * Builds the cards of a book either from the record's cache or by running each recorded answer
 * through the scheduler. Both ways pass each recorded question through the matcher, so cards and
 * answers land on the questions as the book has them now, and those without a match are dropped.
 * The cached flag tells later storing whether one changed card is enough or the whole set must be
 * written anew.
 */
#include "learning/ReviewStates.h"

#include "learning/LocalDay.h"
#include "learning/RecordMatcher.h"
#include "learning/ReviewScheduler.h"
#include "learning/WallClock.h"

#include <algorithm>
#include <utility>

namespace sumire {

namespace {

// An answer matched to its question as the book is now.
struct Replayed {
    std::int64_t time;
    std::int32_t index;
    QuizDirection direction;
    bool right;
};

} // namespace

ReviewStates::ReviewStates(std::int32_t count)
    : m_count(std::max(count, 0)),
      m_cards(static_cast<std::size_t>(m_count) * 2)
{
}

// One vector holds both directions: in a book of 100 questions, reverse card 3 is at 103. The
// index is not checked and must lie from 0 to count() - 1.
const ReviewCard& ReviewStates::at(std::int32_t index, QuizDirection direction) const
{
    const std::size_t offset = direction == QuizDirection::Reverse ? static_cast<std::size_t>(m_count) : 0;
    return m_cards[offset + static_cast<std::size_t>(index)];
}

// The cast only takes off the const that as_const put on, so the offset is worked out in one
// place.
ReviewCard& ReviewStates::at(std::int32_t index, QuizDirection direction)
{
    return const_cast<ReviewCard&>(std::as_const(*this).at(index, direction));
}

ReviewStates ReviewStates::load(RecordMatcher& matcher, LearningRecord& record, const std::string& key,
                                const ReviewScheduler& scheduler, const Watch& watch)
{
    const LearningRecord::ReviewCache cache = record.reviewCache(key, scheduler.model().retention());
    if (!cache.current) {
        return replay(matcher, record, key, scheduler, std::nullopt, watch);
    }
    ReviewStates states(matcher.count());
    states.m_cached = true;
    for (const LearningRecord::StoredCard& stored : cache.cards) {
        const std::optional<std::int32_t> index = matcher.match(stored.question.index, stored.question.digest);
        if (!index) {
            // A dropped card leaves the cache with an entry the book has no question for, so it no
            // longer counts as whole.
            states.m_cached = false;
            continue;
        }
        if (*index != stored.question.index) {
            // The card itself is still good, but the cache names it by its old index. Storing it
            // under the new one alone would leave the old entry behind.
            states.m_cached = false;
        }
        states.at(*index, stored.direction) = stored.card;
    }
    return states;
}

// The record gives the answers in time order, those of the same time in the order they were recorded.
ReviewStates ReviewStates::replay(RecordMatcher& matcher, LearningRecord& record, const std::string& key,
                                  const ReviewScheduler& scheduler, std::optional<std::int64_t> until,
                                  const Watch& watch)
{
    std::vector<Replayed> answers;
    record.forEachMark(key, [&](const LearningRecord::Mark& mark) {
        // The limit itself is included. Returning skips this mark only; the reading goes on.
        if (until && mark.time > *until) {
            return;
        }
        if (const std::optional<std::int32_t> index = matcher.match(mark.question.index, mark.question.digest)) {
            answers.push_back({mark.time, *index, mark.direction, mark.right});
        }
    });
    ReviewStates states(matcher.count());
    WallClock clock;
    for (const Replayed& answer : answers) {
        ReviewCard& card = states.at(answer.index, answer.direction);
        // Told before the card is overwritten, since the watcher needs the state in which the
        // question was asked.
        if (watch) {
            watch(card, answer.right, answer.time);
        }
        card = scheduler.answer(card, answer.right, clock.wallTime(answer.time));
    }
    // The cached flag is still false here, so the quiz's next stored answer writes all started
    // cards.
    return states;
}

LearningRecord::StoredCard ReviewStates::stored(RecordMatcher& matcher, std::int32_t index,
                                                QuizDirection direction) const
{
    // Uses the present index and digest, so the next load finds the question at its recorded index
    // while the book stays the same.
    return {{index, matcher.digestAt(index)}, direction, at(index, direction)};
}

std::vector<LearningRecord::StoredCard> ReviewStates::stored(RecordMatcher& matcher) const
{
    std::vector<LearningRecord::StoredCard> cards;
    for (const QuizDirection direction : {QuizDirection::Forward, QuizDirection::Reverse}) {
        for (std::int32_t index = 0; index < m_count; ++index) {
            // New cards are left out, as a load starts with every card new anyway.
            if (at(index, direction).state != ReviewState::New) {
                cards.push_back(stored(matcher, index, direction));
            }
        }
    }
    return cards;
}

} // namespace sumire
