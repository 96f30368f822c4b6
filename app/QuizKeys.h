#pragma once

#include <QObject>

#include <functional>

namespace sumire {

class AnswerBar;
class QuizPanel;

// The quiz's keys on the main window. Each presses the button it stands for, only while that button is
// shown and enabled, so that a key takes the same path as a click; R and W act on the side shown last. The
// arrows and page keys scroll the text of the panel chosen for them, without taking the focus, which would draw
// it and take the quiz keys away, and Tab chooses the other panel.
class QuizKeys : public QObject {
public:
    struct Panels {
        // The panel of the side the learner saw last.
        std::function<QuizPanel*()> lastShown;
        // The panel the keys scroll, and the choice of the other one.
        std::function<QuizPanel*()> scrolled;
        std::function<void()> switchScrolled;
    };

    QuizKeys(QWidget* window, AnswerBar* bar, Panels panels);

private:
    void pressIfShown(int buttonId);
    void clickOnLastShown(int buttonId);

    AnswerBar* m_bar;
    Panels m_panels;
};

} // namespace sumire
