#pragma once

#include "book/QuizBook.h"
#include "book/QuizQueue.h"
#include "learning/LearningRecord.h"
#include "learning/RecordMatcher.h"
#include "learning/ReviewScheduler.h"
#include "learning/ReviewStates.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sumire {

// What the quiz asks under the condition Review, from the schedule of the open book: first the questions in
// their steps of minutes that are due, the earliest first; then those in review due today, the least likely to
// be recalled first; then new ones in the book's order, as many a day as the learner allows; and when none is
// left, questions in steps due within 20 minutes, early.
class ReviewQueue : public QuizQueue {
public:
    static constexpr std::int32_t kDefaultNewPerDay = 20;
    static constexpr std::int64_t kLearnAhead = 20 * 60;

    // What the record stores with an answer: the changed cards, or every card of the book when its cache was
    // not whole; nothing once the schedule holds answers the record does not.
    struct Update {
        std::vector<LearningRecord::StoredCard> cards;
        bool replaceAll = false;
        bool store = true;
    };

    // `clock` gives the time now, in seconds since the epoch.
    ReviewQueue(double retention, std::int32_t newPerDay, std::function<std::int64_t()> clock);

    // The schedule of the book `key` whose questions `matcher` reads, from the record; raises as
    // ReviewStates::load does. Until then, and after clear(), nothing is due.
    void load(RecordMatcher matcher, LearningRecord& record, const std::string& key);
    // Loads the schedule of `book`, open in the quiz as `key`, unless its answers cannot be recorded (the book
    // cannot be written, `recordStopped` after a failure, or the record cannot be read): then says why.
    std::optional<std::string> prepare(QuizBook& book, LearningRecord& record, const std::string& key,
                                       bool recordStopped);
    // Loads the schedule of the book loaded last again, after answers were taken out of the record.
    void reload(LearningRecord& record, const std::string& key);
    void clear();
    bool loaded() const { return m_matcher.has_value(); }
    void setNewPerDay(std::int32_t newPerDay) { m_newPerDay = newPerDay; }

    std::optional<std::int32_t> pick(const QuizRange& range, QuizDirection direction) override;
    // Steps and reviews due now, and the new questions of the range that today's allowance still takes.
    Left left(const QuizRange& range, QuizDirection direction) const override;
    // Moves the schedule of question `index` on by an answer at `time`; `recorded` is false for an answer the
    // record does not keep.
    Update answer(std::int32_t index, QuizDirection direction, bool right, std::int64_t time, bool recorded = true);
    // The record has stored the last update.
    void stored();
    // What the quiz says when nothing is due: the day of the next review and how many are due then.
    std::string endMessage(const QuizRange& range, QuizDirection direction) const;

    const ReviewScheduler& scheduler() const { return m_scheduler; }
    const ReviewStates& states() const { return m_states; }
    // The new questions first answered today in `direction`, in the whole book.
    std::int32_t newToday(QuizDirection direction, std::int32_t today) const;

private:
    ReviewScheduler m_scheduler;
    std::int32_t m_newPerDay;
    std::function<std::int64_t()> m_clock;
    std::optional<RecordMatcher> m_matcher;
    ReviewStates m_states;
    bool m_diverged = false;
};

} // namespace sumire
