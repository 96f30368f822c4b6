#pragma once

#include <QObject>

#include <functional>

namespace sumire {

class AnswerBar;
class QuizPanel;

// The quiz's keys on the main window. Each presses the button it stands for, only while that button is
// shown and enabled, so that a key takes the same path as a click; R and W act on the side shown last, and
// the arrows and page keys scroll its text without taking the focus, which would draw it and take the quiz
// keys away.
class QuizKeys : public QObject {
public:
    // `lastShown` gives the panel of the side the learner saw last.
    QuizKeys(QWidget* window, AnswerBar* bar, std::function<QuizPanel*()> lastShown);

private:
    void pressIfShown(int buttonId);
    void clickOnLastShown(int buttonId);

    AnswerBar* m_bar;
    std::function<QuizPanel*()> m_lastShown;
};

} // namespace sumire
