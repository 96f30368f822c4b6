#pragma once

#include "book/Book.h"
#include "book/QuestionView.h"
#include "book/QuizRange.h"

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

    std::int32_t currentIndex() const;
    const QuizRange& range() const;

private:
    QuestionView& m_questionView;
    QuestionView& m_answerView;
    std::int32_t m_currentIndex = -1;
    QuizRange m_range;
};

} // namespace sumire
