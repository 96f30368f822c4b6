/*
 * Keeps a number in a line edit in step with two arrow buttons and the Up and Down keys. Clicks
 * and keys both end in stepBy, which reads the text through position, lets the filter change the
 * step, and writes the result back through setPosition.
 */
#include "dialogs/UpDown.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace sumire {

UpDown::UpDown(QLineEdit* buddy, QWidget* parent) : QWidget(parent), m_buddy(buddy)
{
    auto* up = new QToolButton(this);
    up->setObjectName(QStringLiteral("up"));
    up->setArrowType(Qt::UpArrow);
    up->setAutoRepeat(true);
    auto* down = new QToolButton(this);
    down->setObjectName(QStringLiteral("down"));
    down->setArrowType(Qt::DownArrow);
    down->setAutoRepeat(true);
    // The pair of arrows stands as tall as the buddy, so that the two read as one control.
    const int half = std::max(8, m_buddy->sizeHint().height() / 2);
    for (QToolButton* arrow : {up, down}) {
        // Without focus of their own, the arrows leave the keyboard in the buddy while they are
        // clicked.
        arrow->setFocusPolicy(Qt::NoFocus);
        arrow->setFixedSize(half + 4, half);
        arrow->setIconSize(QSize(half - 4, half - 4));
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(up);
    layout->addWidget(down);
    m_buddy->installEventFilter(this);

    connect(up, &QToolButton::clicked, this, [this] { stepBy(1); });
    connect(down, &QToolButton::clicked, this, [this] { stepBy(-1); });
}

void UpDown::setRange(int minimum, int maximum)
{
    m_minimum = minimum;
    // A maximum below the minimum is raised to it, since std::clamp needs ordered bounds. The
    // buddy's text is left as it is, so position may return nothing after a change of range.
    m_maximum = std::max(minimum, maximum);
}

void UpDown::setPosition(int position)
{
    m_lastPosition = std::clamp(position, m_minimum, m_maximum);
    m_buddy->setText(QString::number(m_lastPosition));
}

std::optional<int> UpDown::position() const
{
    bool ok = false;
    const int value = m_buddy->text().toInt(&ok);
    if (!ok || value < m_minimum || value > m_maximum) {
        return std::nullopt;
    }
    return value;
}

void UpDown::setStepFilter(std::function<int(int, int)> filter)
{
    m_filter = std::move(filter);
}

void UpDown::stepBy(int delta)
{
    // A buddy that holds no valid number steps from the last number this control set.
    const int from = position().value_or(m_lastPosition);
    m_lastPosition = from;
    if (m_filter) {
        delta = m_filter(from, delta);
    }
    // setPosition clamps the sum: in a range of 1 to 10, a step of 1 from 10 stays at 10.
    setPosition(from + delta);
}

bool UpDown::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_buddy && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            stepBy(key == Qt::Key_Up ? 1 : -1);
            // Returning true keeps the key from the line edit itself.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace sumire
