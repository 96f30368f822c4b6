#pragma once

#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;

namespace sumire {

// An up-down control beside its buddy edit: its arrows and the buddy's arrow keys step the decimal number in the
// buddy within a range. The number lives in the buddy's text, so what the user typed there is what counts.
class UpDown : public QWidget {
    Q_OBJECT
public:
    UpDown(QLineEdit* buddy, QWidget* parent);

    void setRange(int minimum, int maximum);
    // Writes `position` into the buddy.
    void setPosition(int position);
    // The buddy's number, or nothing when its text is not a number within the range.
    std::optional<int> position() const;
    // Called before each step with the number stepped from and the step's size; returns the size to take.
    void setStepFilter(std::function<int(int from, int delta)> filter);

    void stepBy(int delta);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_buddy;
    int m_minimum = 0;
    int m_maximum = 0;
    int m_lastPosition = 0;
    std::function<int(int, int)> m_filter;
};

} // namespace sumire
