#include "book/QuizBook.h"

namespace sumire {

QuizBook::QuizBook(QuestionView& questionView, QuestionView& answerView)
    : m_questionView(questionView), m_answerView(answerView)
{
}

QuizBook::~QuizBook()
{
    QuizBook::close();
}

void QuizBook::open(const std::string& path)
{
    close();
    try {
        openIndex(path);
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
    m_questionView.setContent(nullptr);
    m_answerView.setContent(nullptr);
    m_currentIndex = -1;
    Book::close();
}

std::int32_t QuizBook::currentIndex() const
{
    return m_currentIndex;
}

const QuizRange& QuizBook::range() const
{
    return m_range;
}

} // namespace sumire
