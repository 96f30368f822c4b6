#pragma once

#include <QWidget>

class QRadioButton;

namespace sumire {

class Preferences;

// The settings sheet's page 出題方向: whether the quiz shows the question side first (問題→答え) or the answer side
// (答え→問題). Kept in our preferences file when the sheet is confirmed.
class DirectionPage : public QWidget {
    Q_OBJECT
public:
    enum ControlId { ForwardId = 1301, ReverseId = 1302 };

    DirectionPage(Preferences& preferences, QWidget* parent);

    // Keeps the choice, and saves it when it changed; a failed save is a warning, the choice holding for this run.
    void apply();

private:
    Preferences& m_preferences;
    QRadioButton* m_reverse;
};

} // namespace sumire
