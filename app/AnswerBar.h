#pragma once

#include <QWidget>

namespace sumire {

class FaceButton;
class Settings;

// The strip under the quiz panels: the answer-check button while a question is asked, the right and wrong
// buttons side by side while its answer is shown. Each button plays its cue sound to the end, then
// notifies the main window through a queued signal, handled after the click has returned.
class AnswerBar : public QWidget {
    Q_OBJECT

public:
    enum ControlId { AnswerCheckId = 1075, RightId = 1076, WrongId = 1077 };
    static constexpr int kHeight = 40;

    explicit AnswerBar(const Settings& settings, QWidget* parent = nullptr);

    void setActive(bool active);
    // The right and wrong buttons while the answer is shown, the answer-check button otherwise.
    void updateButtons(bool answerShown);
    void layoutChildren(int width, int height);

    FaceButton* button(ControlId id) const;

signals:
    void answerChecked();
    // True for right, false for wrong.
    void answerMarked(bool right);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    FaceButton* makeButton(ControlId id, int normalFace, int disabledFace);
    void press(ControlId id);

    const Settings& m_settings;
    bool m_answerShown = false;
    FaceButton* m_answerCheck;
    FaceButton* m_right;
    FaceButton* m_wrong;
};

} // namespace sumire
