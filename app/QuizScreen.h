#pragma once

#include "book/Question.h"

#include <QWidget>

namespace sumire {

class AnswerBar;
class QuizPanel;
class QuizSession;
class Settings;
class StatusLine;

// The main window's client area while it quizzes: the question panel above, showing the side asked first, which in
// reverse is the answer side; the answer panel below it, showing the other side once the answer is checked; the
// answer bar and the status line at the bottom. It shows the state its session is in, and which panel the scrolling
// keys move.
class QuizScreen : public QWidget {
public:
    // The session is not owned and must outlive the screen's use.
    QuizScreen(const Settings& settings, const QuizSession& session, QWidget* parent);

    QuizPanel& questionPanel() { return *m_questionPanel; }
    QuizPanel& answerPanel() { return *m_answerPanel; }
    AnswerBar& answerBar() { return *m_bar; }
    // The panel showing `side` of the question.
    QuizPanel* panelOf(Question::Side side) const;
    // The panel the scrolling keys move: the side shown last, until switchScrolled() chooses the other.
    QuizPanel* scrolled() const { return m_scrolled; }

    // Places the children in a client area of `width` × `height`.
    void layoutChildren(int width, int height);
    void setActive(bool active);
    // Shows the session's question, or nothing, and its answer when that is shown; `speaks` offers the sound
    // button of a side that has only a text.
    void showQuestion(bool speaks);
    // The answer of the question shown comes below it; the question keeps its place.
    void showAnswer();
    // Tab: the keys scroll the other panel, while both are shown.
    void switchScrolled();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void markScrolled();

    const QuizSession& m_session;
    QuizPanel* m_questionPanel;
    QuizPanel* m_answerPanel;
    QuizPanel* m_scrolled;
    AnswerBar* m_bar;
    StatusLine* m_statusLine;
};

} // namespace sumire
