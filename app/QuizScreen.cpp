/*
 * Stacks the two panels above the answer bar and the status line and shows the state of a session
 * that it only reads. The caller moves the session on first and then calls showQuestion() or
 * showAnswer(), because the layout and the scroll mark both ask the session whether the answer is
 * shown. Each of the two calls also sets m_scrolled back to the panel shown last, undoing an
 * earlier switchScrolled().
 */
#include "app/QuizScreen.h"

#include "app/AnswerBar.h"
#include "app/QuizPanel.h"
#include "app/StatusLine.h"
#include "book/QuizSession.h"

#include <QResizeEvent>

#include <algorithm>

namespace sumire {

namespace {

// Each side of a question keeps its caption and colour on whichever panel shows it.
struct SideLook {
    QString caption;
    QColor colour;
};

SideLook lookOf(Question::Side side)
{
    return side == Question::Side::Question ? SideLook{QStringLiteral("問題"), QColor(200, 200, 255)}
                                            : SideLook{QStringLiteral("答え"), QColor(255, 200, 200)};
}

} // namespace

// Members are initialised in the order the header declares them, so m_scrolled can start from
// m_questionPanel; moving its declaration up would break that.
QuizScreen::QuizScreen(const Settings& settings, const QuizSession& session, QWidget* parent)
    : QWidget(parent),
      m_session(session),
      m_questionPanel(
          new QuizPanel(lookOf(Question::Side::Question).caption, lookOf(Question::Side::Question).colour, this)),
      m_answerPanel(new QuizPanel(lookOf(Question::Side::Answer).caption, lookOf(Question::Side::Answer).colour, this)),
      m_scrolled(m_questionPanel),
      m_bar(new AnswerBar(settings, this)),
      m_statusLine(new StatusLine(this))
{
    m_answerPanel->hide();
}

// The panels are named by position, not by content. When the answer side is asked first,
// m_questionPanel shows the answer and panelOf(Question) gives m_answerPanel.
QuizPanel* QuizScreen::panelOf(Question::Side side) const
{
    return side == m_session.firstSide() ? m_questionPanel : m_answerPanel;
}

void QuizScreen::resizeEvent(QResizeEvent* event)
{
    layoutChildren(event->size().width(), event->size().height());
    QWidget::resizeEvent(event);
}

void QuizScreen::layoutChildren(int width, int height)
{
    const int statusHeight = m_statusLine->height();
    // In a window too low for the bar and the line this stops at 0: the panels get no height, and
    // the two run over the bottom edge.
    const int barTop = std::max(0, height - AnswerBar::kHeight - statusHeight);
    m_bar->setGeometry(0, barTop, width, AnswerBar::kHeight);
    m_statusLine->setGeometry(0, barTop + AnswerBar::kHeight, width, statusHeight);
    if (m_session.answerShown()) {
        m_questionPanel->setGeometry(0, 0, width, barTop / 2);
        // Takes the remainder, so that no row is lost: a barTop of 401 gives 200 to the question
        // and 201 to the answer.
        m_answerPanel->setGeometry(0, barTop / 2, width, barTop - barTop / 2);
    } else {
        m_questionPanel->setGeometry(0, 0, width, barTop);
    }
}

void QuizScreen::setActive(bool active)
{
    m_questionPanel->setActive(active);
    m_answerPanel->setActive(active);
    m_bar->setActive(active);
}

void QuizScreen::showQuestion(bool speaks)
{
    for (QuizPanel* panel : {m_questionPanel, m_answerPanel}) {
        const Question::Side side = panel == m_questionPanel ? m_session.firstSide() : m_session.secondSide();
        const SideLook look = lookOf(side);
        panel->setLook(look.caption, look.colour);
        // The answer's panel is filled too while it is still hidden, which is why showAnswer()
        // sets no content.
        panel->setContent(m_session.shown(side), speaks);
    }
    const bool answerShown = m_session.answerShown();
    m_statusLine->setProgress(m_session.progress());
    m_bar->updateButtons(answerShown);
    // Places come before visibility, so that the answer panel appears where it belongs.
    layoutChildren(width(), height());
    m_answerPanel->setVisible(answerShown);
    m_scrolled = answerShown ? m_answerPanel : m_questionPanel;
    markScrolled();
}

void QuizScreen::showAnswer()
{
    m_bar->updateButtons(true);
    // Splits the area only if the session already reports the answer as shown; called earlier, the
    // question would keep the full height.
    layoutChildren(width(), height());
    m_answerPanel->setVisible(true);
    m_scrolled = m_answerPanel;
    markScrolled();
}

void QuizScreen::switchScrolled()
{
    if (m_session.answerShown()) {
        m_scrolled = m_scrolled == m_questionPanel ? m_answerPanel : m_questionPanel;
        markScrolled();
    }
}

// Only with both panels shown is there a choice to mark.
void QuizScreen::markScrolled()
{
    const bool both = m_session.answerShown();
    m_questionPanel->markScrolled(both && m_scrolled == m_questionPanel);
    m_answerPanel->markScrolled(both && m_scrolled == m_answerPanel);
}

} // namespace sumire
