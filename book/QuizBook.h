#pragma once

#include "book/Book.h"
#include "book/Question.h"
#include "book/QuestionView.h"
#include "book/QuizCondition.h"
#include "book/QuizRange.h"

#include <memory>

namespace sumire {

// The book of the quiz screen: reads questions and keeps their counts; it writes nothing but the index,
// when it closes.
class QuizBook : public Book {
public:
    // The views are not owned and must outlive the book.
    QuizBook(QuestionView& questionView, QuestionView& answerView);
    ~QuizBook() override;

    // Opens the data files for reading only, with the range set to the whole book.
    void open(const std::string& path) override;
    // Blanks both views and forgets the current question before the book closes.
    void close() noexcept override;

    // Picks the next question: from a random start within the range, the first one on, cyclically, that
    // the condition accepts. Reads it and shows its sides in the two views. Any failure closes the book
    // and raises again: 11, 12, 13 (nothing in the range qualifies), 7-10 and 17 from reading.
    const Question& next();

    // The condition lasts as long as the book, across closing and opening. A new kind replaces the
    // condition object; the same kind only takes the new threshold and direction.
    const QuizCondition& condition() const;
    void setCondition(ConditionKind kind, std::uint32_t threshold, bool atMost);
    void setRange(const QuizRange& range);

    // Count one answer check or right answer for the current question, when there is one and the range
    // counts; nothing otherwise.
    void countAsked();
    void countRight();

    std::int32_t currentIndex() const;
    const Question& current() const;
    const QuizRange& range() const;

private:
    void openAs(const std::string& path, bool readOnly);

    std::int32_t pick() const;
    void addToCount(std::uint32_t IndexRecord::*counter);

    QuestionView& m_questionView;
    QuestionView& m_answerView;
    std::int32_t m_currentIndex = -1;
    Question m_question;
    QuizRange m_range;
    std::unique_ptr<QuizCondition> m_condition;
};

} // namespace sumire
