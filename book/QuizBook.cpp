#include "book/QuizBook.h"

#include "platform/posix/Random.h"
#include "storage/MessagePresenter.h"

namespace sumire {

QuizBook::QuizBook() : m_condition(QuizCondition::create(ConditionKind::NotYetRight, 0, true)) {}

QuizBook::~QuizBook()
{
    QuizBook::close();
}

void QuizBook::open(const std::string& path)
{
    try {
        openAs(path, false);
    } catch (const Error& error) {
        // A book on read-only files or media can still be asked: it is read alongside other readers, and
        // its counts last for this session only, which the learner is told once.
        if (error.code != IndexNotFound || File::writable(path)) {
            throw;
        }
        openAs(path, true);
        MessagePresenter::current().show("この問題集は書き込みできないため、出題数と正解数はこの間だけ数え、"
                                         "問題集には保存しません。",
                                         "すみれ舎", MessagePresenter::Icon::Information);
    }
}

void QuizBook::openAs(const std::string& path, bool readOnly)
{
    close();
    try {
        openIndex(path, readOnly);
        loadRecords(static_cast<std::size_t>(count()));
        openDataFiles(File::Mode::Read);
        m_range = QuizRange{0, count(), true};
    } catch (...) {
        close();
        throw;
    }
}

void QuizBook::close() noexcept
{
    m_currentIndex = -1;
    m_question.clear();
    Book::close();
}

const Question& QuizBook::next()
{
    try {
        if (!isOpen()) {
            throw Error(NotOpen);
        }
        if (count() == 0) {
            throw Error(NoQuestions);
        }
        const std::int32_t index = pick();
        m_currentIndex = index;
        readQuestion(index, m_question);
    } catch (const Error&) {
        close();
        throw;
    }
    return m_question;
}

// A random start, then the first question on that qualifies. The range comes from the conditions dialog,
// which keeps it inside the book; a range that reaches past the book is read as 17.
std::int32_t QuizBook::pick() const
{
    if (m_range.count <= 0) {
        throw Error(AllAsked);
    }
    const std::int32_t start = Random::next() % m_range.count;
    std::int32_t k = start;
    do {
        const std::int32_t index = m_range.first + k;
        checkIndex(index);
        if (m_condition->accepts(records()[static_cast<std::size_t>(index)])) {
            return index;
        }
        k = (k + 1) % m_range.count;
    } while (k != start);
    throw Error(AllAsked);
}

const QuizCondition& QuizBook::condition() const
{
    return *m_condition;
}

void QuizBook::setCondition(ConditionKind kind, std::uint32_t threshold, bool atMost)
{
    if (kind == m_condition->kind()) {
        m_condition->setLimit(threshold, atMost);
    } else {
        m_condition = QuizCondition::create(kind, threshold, atMost);
    }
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

void QuizBook::addToCount(std::uint32_t IndexRecord::*counter)
{
    if (m_currentIndex == -1 || !m_range.counting) {
        return;
    }
    m_records[static_cast<std::size_t>(m_currentIndex)].*counter += 1;
    markChanged(m_currentIndex);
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
