/*
 * Opens a question book, chooses a question by a random scan or through a queue, reads it, and
 * adjusts its asked and right counts. next() and askAgain() both go through ask(), which sets the
 * current index and question and closes the book on a Book::Error. countAsked() and countRight()
 * work on that current index, so they do nothing until a question has been asked. The condition
 * and the queue survive close(), while a successful open replaces the range.
 */
#include "book/QuizBook.h"

#include "platform/posix/Random.h"

namespace sumire {

QuizBook::QuizBook(NoticeSink& notices)
    : BookStore(notices),
      m_condition(QuizCondition::create(ConditionKind::NotYetRight, 0, true))
{
}

QuizBook::~QuizBook()
{
    close();
}

void QuizBook::open(const std::string& path)
{
    try {
        openAs(path, Access::Counts);
    } catch (const Book::Error& error) {
        // A book on read-only files or media can still be asked: it is read alongside other readers, and
        // its counts last for this session only, which the learner is told once.
        if (error.kind() != Book::IndexNotFound || File::writable(path)) {
            throw;
        }
        openAs(path, Access::Shared);
        tell(Notice::Kind::Information, "この問題集は書き込みできないため、出題数と正解数はこの間だけ数え、"
                                        "問題集には保存しません。");
    }
}

void QuizBook::openAs(const std::string& path, Access access)
{
    close();
    BookStore::open(path, access, [](std::int32_t count) { return static_cast<std::size_t>(count); });
    // Comes after the open because count() must be the new book's. A range set before opening is
    // lost here, so callers set theirs afterwards.
    m_range = QuizRange{0, count(), true};
}

void QuizBook::close() noexcept
{
    m_currentIndex = -1;
    m_question.clear();
    BookStore::close();
}

const Question& QuizBook::next(QuizDirection direction)
{
    return ask([&] { return pick(direction); });
}

const Question& QuizBook::askAgain(std::int32_t index)
{
    return ask([&] {
        checkIndex(index);
        return index;
    });
}

// The choice is passed as a callable so that it runs inside the try: an error raised while
// choosing closes the book just as one raised while reading does. It is called only once the book
// is known to be open and not empty.
const Question& QuizBook::ask(const std::function<std::int32_t()>& choose)
{
    try {
        if (!isOpen()) {
            throw Book::Error(Book::NotOpen);
        }
        if (count() == 0) {
            throw Book::Error(Book::NoQuestions);
        }
        const std::int32_t index = choose();
        m_currentIndex = index;
        readQuestion(index, m_question);
    } catch (const Book::Error&) {
        close();
        throw;
    }
    return m_question;
}

// A random start, then the first question on that qualifies. The range comes from the conditions dialog,
// which keeps it inside the book; a range that reaches past the book is read as BadQuestionIndex.
std::int32_t QuizBook::pick(QuizDirection direction) const
{
    // Besides having nothing to ask, an empty range would make the modulo below divide by zero.
    if (m_range.count <= 0) {
        throw Book::Error(Book::AllAsked);
    }
    if (m_condition->kind() == ConditionKind::Review) {
        if (m_queue == nullptr) {
            throw Book::Error(Book::NoCondition);
        }
        const std::optional<std::int32_t> due = m_queue->pick(m_range, direction);
        if (!due) {
            throw Book::Error(Book::AllAsked);
        }
        // The index comes from outside the book, so it is checked before it is used.
        checkIndex(*due);
        return *due;
    }
    const std::int32_t start = Random::next() % m_range.count;
    std::int32_t k = start;
    // Visits each question of the range at most once and stops on coming back to the start: with
    // first 10, count 5 and start 3, the order is 13, 14, 10, 11, 12.
    do {
        const std::int32_t index = m_range.first + k;
        checkIndex(index);
        if (m_condition->accepts(records()[static_cast<std::size_t>(index)])) {
            return index;
        }
        k = (k + 1) % m_range.count;
    } while (k != start);
    throw Book::Error(Book::AllAsked);
}

const QuizCondition& QuizBook::condition() const
{
    return *m_condition;
}

void QuizBook::setCondition(ConditionKind kind, std::uint32_t threshold, bool atMost)
{
    // Keeping the object when the kind is unchanged means references from condition() stay valid;
    // a change of kind destroys the old object and leaves them dangling.
    if (kind == m_condition->kind()) {
        m_condition->setLimit(threshold, atMost);
    } else {
        m_condition = QuizCondition::create(kind, threshold, atMost);
    }
}

void QuizBook::setQueue(QuizQueue* queue)
{
    m_queue = queue;
}

void QuizBook::setRange(const QuizRange& range)
{
    m_range = range;
}

void QuizBook::countAsked()
{
    addToCount(&IndexRecord::askedCount);
}

void QuizBook::countRight()
{
    addToCount(&IndexRecord::rightCount);
}

// Does not look at the range's counting flag, so the caller must know that the mark was counted.
// The counts are unsigned, and the checks against zero keep them from wrapping to a huge value.
void QuizBook::uncount(std::int32_t index, bool right)
{
    checkIndex(index);
    IndexRecord& record = recordSlots()[static_cast<std::size_t>(index)];
    if (record.askedCount > 0) {
        record.askedCount -= 1;
    }
    if (right && record.rightCount > 0) {
        record.rightCount -= 1;
    }
    markChanged(index);
}

void QuizBook::addToCount(std::uint32_t IndexRecord::*counter)
{
    if (m_currentIndex == -1 || !m_range.counting) {
        return;
    }
    recordSlots()[static_cast<std::size_t>(m_currentIndex)].*counter += 1;
    markChanged(m_currentIndex);
}

QuizQueue::Left QuizBook::left(QuizDirection direction) const
{
    if (m_condition->kind() == ConditionKind::Review) {
        return m_queue ? m_queue->left(m_range, direction) : QuizQueue::Left{};
    }
    QuizQueue::Left left;
    const std::span<const IndexRecord> all = records();
    // The scan is cut to the records there are, so a range reaching past the book is harmless
    // here, though pick() raises on it: with first 5, count 10 and 8 records, indexes 5 to 7 are
    // tested.
    const auto end = std::min<std::size_t>(
        static_cast<std::size_t>(std::max(m_range.first, 0) + std::max(m_range.count, 0)), all.size());
    for (std::size_t index = static_cast<std::size_t>(std::max(m_range.first, 0)); index < end; ++index) {
        left.due += m_condition->accepts(all[index]) ? 1 : 0;
    }
    return left;
}

std::int32_t QuizBook::currentIndex() const
{
    return m_currentIndex;
}

const Question& QuizBook::current() const
{
    return m_question;
}

const QuizRange& QuizBook::range() const
{
    return m_range;
}

} // namespace sumire
