/*
 * Shows either one full-width button or a pair sharing the same strip, and turns clicks into
 * signals. A click goes from the button, through the connection made in makeButton, to press,
 * which looks up the cue's path in the settings before it emits. updateButtons sets m_answerShown,
 * and layoutChildren reads it to place only the buttons in view.
 */
#include "app/AnswerBar.h"

#include "app/FaceButton.h"
#include "content/SoundPlayer.h"
#include "library/Settings.h"
#include "platform/qt/ResourcePicture.h"

namespace sumire {

namespace {

// The face with its drawing for a screen of twice the pixels, "face111@2x.png", found beside it.
QIcon face(int number)
{
    return ResourcePicture::icon(QStringLiteral(":/images/face%1.png").arg(number));
}

CueSound cueOf(AnswerBar::ControlId id)
{
    switch (id) {
    case AnswerBar::RightId:
        return CueSound::Right;
    case AnswerBar::WrongId:
        return CueSound::Wrong;
    case AnswerBar::AnswerCheckId:
        break;
    }
    // Reached by breaking out of the switch, so a value outside the enum gets a cue as well.
    return CueSound::AnswerCheck;
}

} // namespace

AnswerBar::AnswerBar(const Settings& settings, QWidget* parent) : QWidget(parent), m_settings(settings)
{
    m_answerCheck = makeButton(AnswerCheckId, 111, 112);
    m_right = makeButton(RightId, 113, 114);
    m_wrong = makeButton(WrongId, 115, 116);
    // Matches m_answerShown, which starts false.
    m_right->hide();
    m_wrong->hide();
    // Qt disables children along with their parent, so the buttons show their disabled faces and
    // take no clicks until setActive(true).
    setEnabled(false);
}

FaceButton* AnswerBar::makeButton(ControlId id, int normalFace, int disabledFace)
{
    auto* button = new FaceButton(face(normalFace), face(disabledFace), this);
    button->setObjectName(QString::number(id));
    connect(button, &FaceButton::clicked, this, [this, id] { press(id); });
    return button;
}

FaceButton* AnswerBar::button(ControlId id) const
{
    switch (id) {
    case RightId:
        return m_right;
    case WrongId:
        return m_wrong;
    case AnswerCheckId:
        break;
    }
    return m_answerCheck;
}

void AnswerBar::setActive(bool active)
{
    setEnabled(active);
}

void AnswerBar::updateButtons(bool answerShown)
{
    m_answerShown = answerShown;
    m_answerCheck->setVisible(!m_answerShown);
    m_right->setVisible(m_answerShown);
    m_wrong->setVisible(m_answerShown);
    // The buttons just shown may have missed resizes while hidden, since layoutChildren skips them
    // then; m_answerShown must already be set here.
    layoutChildren(width(), height());
}

void AnswerBar::layoutChildren(int width, int height)
{
    if (m_answerShown) {
        m_right->setGeometry(0, 0, width / 2, height);
        // Takes the odd pixel: a width of 451 gives 225 to the right button and 226 to this one,
        // leaving no gap.
        m_wrong->setGeometry(width / 2, 0, width - width / 2, height);
    } else {
        m_answerCheck->setGeometry(0, 0, width, height);
    }
}

void AnswerBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutChildren(width(), height());
}

// The cue plays to its end before the notification leaves, so the next screen follows the sound. A cue that
// cannot be played is skipped without a word.
void AnswerBar::press(ControlId id)
{
    const std::string& cue = m_settings.cueSoundPath(cueOf(id));
    if (!cue.empty()) {
        SoundPlayer::instance().playFileAndWait(cue);
    }
    if (id == AnswerCheckId) {
        emit answerChecked();
    } else {
        emit answerMarked(id == RightId);
    }
}

} // namespace sumire
