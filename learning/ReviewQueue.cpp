/*
 * Keeps the schedule of one loaded book and answers from it which question comes next, how many
 * are left and what to say at the end. Loading sets the card states first and the matcher last,
 * and the matcher's presence is what counts as loaded. An answer moves its card on in memory and
 * returns what the record should store; stored() is then called once that is written. An answer
 * the record does not keep stops all further storing until the schedule is cleared or loaded
 * again.
 */
#include "learning/ReviewQueue.h"

#include "learning/LocalDay.h"

#include <chrono>
#include <limits>

namespace sumire {

namespace {

bool inSteps(const ReviewCard& card)
{
    return card.state == ReviewState::Learning || card.state == ReviewState::Relearning;
}

// The question of the lowest key offered, the first of equals.
class Best {
public:
    // Only a strictly lower key replaces the best, so when questions are offered in the order of
    // their indices, the earlier of two equal ones stays.
    void offer(std::int32_t index, double key)
    {
        if (!m_index || key < m_key) {
            m_index = index;
            m_key = key;
        }
    }
    std::optional<std::int32_t> index() const { return m_index; }

private:
    std::optional<std::int32_t> m_index;
    double m_key = 0;
};

} // namespace

ReviewQueue::ReviewQueue(double retention, std::int32_t newPerDay, std::function<std::int64_t()> clock)
    : m_scheduler(retention),
      m_newPerDay(newPerDay),
      m_clock(std::move(clock))
{
}

void ReviewQueue::load(RecordMatcher matcher, LearningRecord& record, const std::string& key)
{
    clear();
    m_states = ReviewStates::load(matcher, record, key, m_scheduler);
    // Set only after the states are read: if reading them raises, loaded() stays false and nothing
    // is picked from a half-made schedule.
    m_matcher.emplace(std::move(matcher));
}

// Needs a loaded book. The matcher is copied out first because load() clears the member, and the
// copy keeps the digests already read.
void ReviewQueue::reload(LearningRecord& record, const std::string& key)
{
    RecordMatcher matcher = *m_matcher;
    load(std::move(matcher), record, key);
}

std::optional<std::string> ReviewQueue::prepare(QuizBook& book, LearningRecord& record, const std::string& key,
                                                bool recordStopped)
{
    clear();
    if (book.readOnly()) {
        return "この問題集は書き込みできないため、解答を学習の記録に残せません。";
    }
    if (recordStopped) {
        return "学習の記録を書き込めないため、解答を記録に残せません。";
    }
    try {
        load(RecordMatcher::forBook(book), record, key);
    } catch (const LearningRecord::Error& error) {
        // The load may have failed at any point, so the queue is left empty, with loaded() false.
        clear();
        return describe(error);
    }
    return std::nullopt;
}

void ReviewQueue::clear()
{
    m_matcher.reset();
    m_states = ReviewStates();
    m_diverged = false;
}

// Goes through the whole book and not a range, so the day's limit holds across ranges. Each
// direction has its own count.
std::int32_t ReviewQueue::newToday(QuizDirection direction, std::int32_t today) const
{
    std::int32_t count = 0;
    for (std::int32_t index = 0; index < m_states.count(); ++index) {
        const ReviewCard& card = m_states.at(index, direction);
        if (card.state != ReviewState::New && ReviewScheduler::dayOf(card.firstAnswer) == today) {
            ++count;
        }
    }
    return count;
}

std::optional<std::int32_t> ReviewQueue::pick(const QuizRange& range, QuizDirection direction)
{
    if (!loaded()) {
        return std::nullopt;
    }
    const std::int64_t wall = wallTime(m_clock());
    const std::int32_t today = ReviewScheduler::dayOf(wall);
    Best steps;
    Best reviews;
    Best early;
    std::optional<std::int32_t> fresh;
    // Keeps the range inside the book: in a book of 100 questions, first 90 and count 20 give 90
    // to 99. A negative count gives none.
    const std::int32_t end = std::min(range.first + std::max(range.count, 0), m_states.count());
    for (std::int32_t index = std::max(range.first, 0); index < end; ++index) {
        const ReviewCard& card = m_states.at(index, direction);
        // Steps are keyed by their due time, so the one waiting longest wins. Those not yet due
        // are kept apart, for use only when nothing else is left.
        if (inSteps(card)) {
            (card.due <= wall ? steps : early).offer(index, static_cast<double>(card.due));
        } else if (card.state == ReviewState::Review && ReviewScheduler::dayOf(card.due) <= today) {
            // The key is the probability of recall, so the question most likely forgotten comes
            // first. It always has a value here, since only a new card has none.
            reviews.offer(index, *m_scheduler.retrievability(card, wall));
        } else if (card.state == ReviewState::New && !fresh) {
            fresh = index;
        }
    }
    if (steps.index()) {
        return steps.index();
    }
    if (reviews.index()) {
        return reviews.index();
    }
    // The day's count scans the whole book, so it is taken only when a new question was found and
    // no step or review came before it.
    if (fresh && newToday(direction, today) < m_newPerDay) {
        return fresh;
    }
    // With nothing else to ask, a step due in 10 minutes is asked now rather than ending the
    // session; one due in 21 minutes is not.
    if (early.index() && m_states.at(*early.index(), direction).due <= wall + kLearnAhead) {
        return early.index();
    }
    return std::nullopt;
}

QuizQueue::Left ReviewQueue::left(const QuizRange& range, QuizDirection direction) const
{
    Left left;
    if (!loaded()) {
        return left;
    }
    const std::int64_t wall = wallTime(m_clock());
    const std::int32_t today = ReviewScheduler::dayOf(wall);
    std::int32_t fresh = 0;
    const std::int32_t end = std::min(range.first + std::max(range.count, 0), m_states.count());
    for (std::int32_t index = std::max(range.first, 0); index < end; ++index) {
        const ReviewCard& card = m_states.at(index, direction);
        // A step due within the time the quiz learns ahead is asked in this session, so it is left as well.
        if (inSteps(card)) {
            left.due += card.due <= wall + kLearnAhead ? 1 : 0;
        } else if (card.state == ReviewState::Review) {
            left.due += ReviewScheduler::dayOf(card.due) <= today ? 1 : 0;
        } else if (card.state == ReviewState::New) {
            ++fresh;
        }
    }
    // With a limit of 20, 18 begun today and 7 new in the range, 2 are left. The inner maximum
    // matters when the limit was lowered below today's count.
    left.fresh = std::min(fresh, std::max(m_newPerDay - newToday(direction, today), 0));
    return left;
}

ReviewQueue::Update ReviewQueue::answer(std::int32_t index, QuizDirection direction, bool right, std::int64_t time,
                                        bool recorded)
{
    Update update;
    if (!loaded() || index < 0 || index >= m_states.count()) {
        update.store = false;
        return update;
    }
    ReviewCard& card = m_states.at(index, direction);
    card = m_scheduler.answer(card, right, wallTime(time));
    // Stays set until clear(): once a single answer is missing from the record, every later state
    // of the cards may rest on it and must not enter the cache.
    m_diverged = m_diverged || !recorded;
    if (m_diverged) {
        update.store = false;
    } else if (m_states.cached()) {
        update.cards.push_back(m_states.stored(*m_matcher, index, direction));
    } else {
        // The cache lacks cards or names them by old indices, so one changed card would not make
        // it whole; all started cards replace it.
        update.cards = m_states.stored(*m_matcher);
        update.replaceAll = true;
    }
    return update;
}

void ReviewQueue::stored()
{
    // From here on an answer stores its own card only. Before this call a cache that is not whole
    // stays so, and the next answer offers every card again.
    m_states.setCached(!m_diverged);
}

// The next review falls on the first day with a question due, or tomorrow when new questions wait; that day's
// count holds every question due by its end, and the new ones it may bring.
std::string ReviewQueue::endMessage(const QuizRange& range, QuizDirection direction) const
{
    const std::int32_t today = ReviewScheduler::dayOf(wallTime(m_clock()));
    std::int32_t next = std::numeric_limits<std::int32_t>::max();
    std::int32_t fresh = 0;
    const std::int32_t end = std::min(range.first + std::max(range.count, 0), m_states.count());
    for (std::int32_t index = std::max(range.first, 0); index < end; ++index) {
        const ReviewCard& card = m_states.at(index, direction);
        if (card.state == ReviewState::New) {
            ++fresh;
        } else {
            // An overdue card counts as due today, so the message never names a day in the past.
            next = std::min(next, std::max(ReviewScheduler::dayOf(card.due), today));
        }
    }
    if (fresh > 0 && m_newPerDay > 0) {
        next = std::min(next, today + 1);
    }
    const std::string done = "今日の復習は終わりました。";
    // No day was found: the range is empty, or holds only new questions while the daily limit is
    // zero.
    if (next == std::numeric_limits<std::int32_t>::max()) {
        return done;
    }
    // With 30 new questions, a limit of 20 and 5 reviews due by tomorrow, the message names
    // tomorrow and 25 questions. New ones are left out when the next day is today.
    std::int32_t due = next > today ? std::min(fresh, m_newPerDay) : 0;
    for (std::int32_t index = std::max(range.first, 0); index < end; ++index) {
        const ReviewCard& card = m_states.at(index, direction);
        if (card.state != ReviewState::New && ReviewScheduler::dayOf(card.due) <= next) {
            ++due;
        }
    }
    // Day numbers count from 1970-01-01, as sys_days does, so no time zone is needed: day 31 is
    // February 1.
    const std::chrono::year_month_day date{std::chrono::sys_days(std::chrono::days(next))};
    return done + "次の復習は " + std::to_string(static_cast<unsigned>(date.month())) + "月" +
           std::to_string(static_cast<unsigned>(date.day())) + "日 (" + std::to_string(due) + " 問) です。";
}

} // namespace sumire
