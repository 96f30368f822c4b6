#pragma once

#include <QWidget>

#include <string>

class QLabel;

namespace sumire {

// The line below the quiz screen: how much is left to ask, and the quiz's keys.
class StatusLine : public QWidget {
public:
    enum ControlId {
        ProgressId = 40101,
        KeysId = 40102,
    };

    explicit StatusLine(QWidget* parent);

    // `progress` as the session words it; empty between quizzes, when the keys are greyed: the line keeps its
    // height, so that the panels above never move.
    void setProgress(const std::string& progress);

private:
    QLabel* m_progress;
    QLabel* m_keys;
};

} // namespace sumire
