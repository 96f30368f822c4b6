/*
 * Turns key presses on the quiz window into button clicks and scrolling. The constructor makes one
 * QShortcut for each entry of three tables, and one for Tab. Answer keys look their button up in
 * the answer bar, side keys search the panel shown last, and scroll keys act on the panel chosen
 * for them. The panels come from callbacks asked at each press, because the choice changes during
 * a quiz.
 */
#include "app/QuizKeys.h"

#include "app/AnswerBar.h"
#include "app/FaceButton.h"
#include "app/QuizPanel.h"

#include <QPushButton>
#include <QShortcut>

namespace sumire {

namespace {

// Both tests also fail when a parent is hidden or disabled, so a key goes dead along with the
// whole panel.
void clickIfShown(QAbstractButton* button)
{
    if (button->isVisible() && button->isEnabled()) {
        button->click();
    }
}

} // namespace

QuizKeys::QuizKeys(QWidget* window, AnswerBar* bar, Panels panels)
    : QObject(window),
      m_bar(bar),
      m_panels(std::move(panels))
{
    // RightId means the correct answer, not the direction: Left and 1 press it, Right and 2 press
    // WrongId. Return is the main key, Enter the one on the keypad.
    const std::pair<QKeySequence, int> keys[] = {
        {Qt::Key_Space, AnswerBar::AnswerCheckId}, {Qt::Key_Return, AnswerBar::AnswerCheckId},
        {Qt::Key_Enter, AnswerBar::AnswerCheckId}, {Qt::Key_Left, AnswerBar::RightId},
        {Qt::Key_1, AnswerBar::RightId},           {Qt::Key_Right, AnswerBar::WrongId},
        {Qt::Key_2, AnswerBar::WrongId},
    };
    for (const auto& [key, id] : keys) {
        auto* shortcut = new QShortcut(key, window);
        // The loop's id is a structured binding, so the lambda takes its own copy under the same
        // name.
        connect(shortcut, &QShortcut::activated, this, [this, id = id] { pressIfShown(id); });
    }
    const std::pair<QKeySequence, int> sideKeys[] = {{Qt::Key_R, QuizPanel::SoundId}, {Qt::Key_W, QuizPanel::UrlId}};
    for (const auto& [key, id] : sideKeys) {
        auto* shortcut = new QShortcut(key, window);
        connect(shortcut, &QShortcut::activated, this, [this, id = id] { clickOnLastShown(id); });
    }
    const std::pair<QKeySequence, QAbstractSlider::SliderAction> scrollKeys[] = {
        {Qt::Key_Up, QAbstractSlider::SliderSingleStepSub},   {Qt::Key_Down, QAbstractSlider::SliderSingleStepAdd},
        {Qt::Key_PageUp, QAbstractSlider::SliderPageStepSub}, {Qt::Key_PageDown, QAbstractSlider::SliderPageStepAdd},
        {Qt::Key_Home, QAbstractSlider::SliderToMinimum},     {Qt::Key_End, QAbstractSlider::SliderToMaximum},
    };
    for (const auto& [key, action] : scrollKeys) {
        auto* shortcut = new QShortcut(key, window);
        connect(shortcut, &QShortcut::activated, this,
                [this, action = action] { m_panels.scrolled()->scrollText(action); });
    }
    connect(new QShortcut(Qt::Key_Tab, window), &QShortcut::activated, this, [this] { m_panels.switchScrolled(); });
}

void QuizKeys::pressIfShown(int buttonId)
{
    clickIfShown(m_bar->button(static_cast<AnswerBar::ControlId>(buttonId)));
}

void QuizKeys::clickOnLastShown(int buttonId)
{
    // Works because QuizPanel names its children by their id in decimal, SoundId being "1081".
    clickIfShown(m_panels.lastShown()->findChild<QPushButton*>(QString::number(buttonId)));
}

} // namespace sumire
