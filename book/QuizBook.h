#pragma once

#include "book/Book.h"
#include "book/BookStore.h"
#include "book/Question.h"
#include "book/QuizCondition.h"
#include "book/QuizQueue.h"
#include "book/QuizRange.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace sumire {

// The book of the quiz screen: reads questions and keeps their counts; it writes nothing but the index,
// when it closes.
class QuizBook : public BookStore {
public:
    explicit QuizBook(NoticeSink& notices);
    ~QuizBook();

    using BookStore::resetCounts;

    // Opens the book whose index file is `path`, closing any book open before, its data files for reading
    // only, with the range set to the whole book; raises IndexNotFound to IndexInvalid and leaves the book closed
    // when it does. A book whose files cannot be written opens for reading alongside other readers, its counts
    // kept for this session only, which an Information notice says.
    void open(const std::string& path);
    // Forgets the current question, writes the index back when its counts changed, then releases the five
    // files. A failed write-back is not raised but told as a Failure notice. Safe on a closed book.
    void close() noexcept;

    // Picks the next question: from a random start within the range, the first one on, cyclically, that
    // the condition accepts, and reads it; under Review, the one the queue gives for `direction`. The question
    // returned lives until the next call or the close. Any failure closes the book and raises again: NotOpen,
    // NoQuestions, AllAsked (nothing in the range qualifies, or nothing is due), NoCondition (Review without a
    // queue), and TextsInvalid to SuppleInvalid or BadQuestionIndex from reading.
    const Question& next(QuizDirection direction = QuizDirection::Forward);
    // The queue that chooses under Review, not owned; null for none.
    void setQueue(QuizQueue* queue);

    // The condition lasts as long as the book, across closing and opening. A new kind replaces the
    // condition object; the same kind only takes the new threshold and direction.
    const QuizCondition& condition() const;
    void setCondition(ConditionKind kind, std::uint32_t threshold, bool atMost);
    void setRange(const QuizRange& range);

    // Count one answer check or right answer for the current question, when there is one and the range
    // counts; nothing otherwise.
    void countAsked();
    void countRight();
    // Asks question `index` again, as next() would have chosen it; raises and closes as next() does.
    const Question& askAgain(std::int32_t index);
    // Takes back one answer check of question `index`, and its right answer when `right`: a mark taken back.
    void uncount(std::int32_t index, bool right);

    // How much is left to ask: under Review what the queue says, else the questions of the range that qualify.
    QuizQueue::Left left(QuizDirection direction) const;
    std::int32_t currentIndex() const;
    const Question& current() const;
    const QuizRange& range() const;

private:
    void openAs(const std::string& path, Access access);

    const Question& ask(const std::function<std::int32_t()>& choose);
    std::int32_t pick(QuizDirection direction) const;
    void addToCount(std::uint32_t IndexRecord::*counter);

    std::int32_t m_currentIndex = -1;
    Question m_question;
    QuizRange m_range;
    std::unique_ptr<QuizCondition> m_condition;
    QuizQueue* m_queue = nullptr;
};

} // namespace sumire
