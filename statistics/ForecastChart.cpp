/*
 * Paints daily counts as bars and keeps one day chosen. Keys, clicks and new counts all go through
 * choose(), which holds the day in range, renames the widget for screen readers, repaints and
 * emits the signal. Painting and clicking both measure with plotArea() and dayWidth(), so a click
 * lands on the bar that was drawn there.
 */
#include "statistics/ForecastChart.h"

#include <QDate>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace sumire {

namespace {

// The dates are written under every seventh day from the first: a week's rhythm.
constexpr int kDateStep = 7;
// The blue of the other charts, and the chosen day in a colour that stands apart from it.
const QColor kBarColour(0x20, 0x9f, 0xdf);
const QColor kChosenColour(0xd9, 0x6c, 0x1e);

// Day 0 is 1 January 1970, and day 31 is 1 February.
QDate dateOf(std::int32_t day)
{
    return QDate(1970, 1, 1).addDays(day);
}

} // namespace

ForecastChart::ForecastChart(QWidget* parent) : QWidget(parent)
{
    // A plain QWidget takes no focus, and without it the arrow keys would never arrive here.
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void ForecastChart::setCounts(std::int32_t firstDay, std::vector<std::int32_t> counts)
{
    m_firstDay = firstDay;
    m_counts = std::move(counts);
    setAccessibleDescription(allText());
    // No clamped day equals -1, so choose(0) goes through and announces the new text even when day
    // 0 was chosen before.
    m_chosen = -1;
    choose(0);
}

void ForecastChart::choose(int day)
{
    // With no counts the range shrinks to 0 alone. At the first day, ← asks for -1, gets 0 and
    // changes nothing.
    day = std::clamp(day, 0, std::max(0, static_cast<int>(m_counts.size()) - 1));
    if (day == m_chosen) {
        return;
    }
    // Set before the calls below, since chosenText() reads it.
    m_chosen = day;
    setAccessibleName(chosenText());
    update();
    emit chosenChanged(chosenText());
}

QString ForecastChart::dateText(int day) const
{
    // The Japanese locale is named here so that the weekday does not follow the system's language:
    // day 0 gives "1月1日 (木)".
    return QLocale(QLocale::Japanese).toString(dateOf(m_firstDay + day), QStringLiteral("M月d日 (ddd)"));
}

QString ForecastChart::chosenText() const
{
    // m_chosen is 0 even without counts, so it must not be used as an index then.
    if (m_counts.empty()) {
        return {};
    }
    return dateText(m_chosen) + QStringLiteral(": ") + QString::number(m_counts[static_cast<std::size_t>(m_chosen)]) +
           QStringLiteral(" 問");
}

QString ForecastChart::allText() const
{
    QStringList days;
    for (std::size_t day = 0; day < m_counts.size(); ++day) {
        days << dateText(static_cast<int>(day)) + QStringLiteral(" ") + QString::number(m_counts[day]) +
                    QStringLiteral(" 問");
    }
    return days.join(QStringLiteral("、"));
}

QSize ForecastChart::sizeHint() const
{
    // Measured in text lines, so the chart grows with the font: 30 days at a line of 16 pixels ask
    // for 960 by 192.
    const int line = fontMetrics().height();
    return {static_cast<int>(m_counts.size()) * line * 2, line * 12};
}

QSize ForecastChart::minimumSizeHint() const
{
    const int line = fontMetrics().height();
    return {static_cast<int>(m_counts.size()) * 6, line * 9};
}

QRectF ForecastChart::plotArea() const
{
    const QFontMetrics metrics = fontMetrics();
    const std::int32_t most = m_counts.empty() ? 0 : *std::ranges::max_element(m_counts);
    // The left margin fits the label of the highest count, the top one the number over the tallest
    // bar, and the bottom one the dates.
    const qreal left = metrics.horizontalAdvance(QString::number(std::max(most, 1))) + metrics.height() / 2.0;
    const qreal top = metrics.height() * 1.2;
    const qreal bottom = metrics.height() * 1.4;
    return QRectF(left, top, width() - left - metrics.height() / 2.0, height() - top - bottom);
}

qreal ForecastChart::dayWidth() const
{
    return m_counts.empty() ? 0 : plotArea().width() / static_cast<qreal>(m_counts.size());
}

void ForecastChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFontMetrics metrics = fontMetrics();
    const QRectF area = plotArea();
    const qreal step = dayWidth();
    // At least 1, so that counts that are all zero do not divide by zero below.
    const std::int32_t most = std::max(m_counts.empty() ? 0 : *std::ranges::max_element(m_counts), 1);
    const QColor text = palette().color(QPalette::WindowText);

    // The scale: a line at 0 and one at the most, each with its count.
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(area.bottomLeft(), area.bottomRight());
    painter.drawLine(area.topLeft(), area.topRight());
    painter.setPen(text);
    const qreal labelRight = area.left() - metrics.height() / 4.0;
    painter.drawText(QRectF(0, area.bottom() - metrics.height() / 2.0, labelRight, metrics.height()),
                     Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("0"));
    painter.drawText(QRectF(0, area.top() - metrics.height() / 2.0, labelRight, metrics.height()),
                     Qt::AlignRight | Qt::AlignVCenter, QString::number(most));

    for (std::size_t day = 0; day < m_counts.size(); ++day) {
        const qreal x = area.left() + step * static_cast<qreal>(day);
        // The area's height is a qreal, so nothing is rounded: 5 of at most 20 in a height of 148
        // gives 37.
        const qreal height = area.height() * m_counts[day] / most;
        // Leaves 15 percent of the day's width free on each side.
        const QRectF bar(x + step * 0.15, area.bottom() - height, step * 0.7, height);
        const bool chosen = static_cast<int>(day) == m_chosen;
        painter.fillRect(bar, chosen ? kChosenColour : kBarColour);
        const QString count = QString::number(m_counts[day]);
        // A number wider than its day would run into its neighbours, so it is left out.
        if (m_counts[day] > 0 && metrics.horizontalAdvance(count) <= step) {
            painter.setPen(text);
            painter.drawText(QRectF(x, bar.top() - metrics.height(), step, metrics.height()), Qt::AlignCenter, count);
        }
        if (chosen && hasFocus()) {
            painter.setPen(QPen(text, 1, Qt::DotLine));
            // Starts one text line above the area, to take in the number over a bar of full
            // height.
            painter.drawRect(QRectF(x + 1, area.top() - metrics.height(), step - 2, area.height() + metrics.height()));
        }
        if (day % kDateStep == 0) {
            painter.setPen(text);
            const QString date = dateOf(m_firstDay + static_cast<std::int32_t>(day)).toString(QStringLiteral("M/d"));
            const qreal half = metrics.horizontalAdvance(date) / 2.0 + 1;
            // Keeps the date inside the widget: with a half width of 18, a middle of 15 moves to
            // 18 and the text starts at 0.
            const qreal middle = std::clamp(x + step / 2, half, width() - half);
            painter.drawText(QRectF(middle - half, area.bottom() + metrics.height() * 0.2, half * 2, metrics.height()),
                             Qt::AlignCenter, date);
        }
    }
}

void ForecastChart::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left:
        choose(m_chosen - 1);
        return;
    case Qt::Key_Right:
        choose(m_chosen + 1);
        return;
    case Qt::Key_Home:
        choose(0);
        return;
    case Qt::Key_End:
        // Without counts this asks for -1, which choose() turns into 0.
        choose(static_cast<int>(m_counts.size()) - 1);
        return;
    default:
        // The base class ignores the key, which lets the parent have it, such as Escape for a
        // dialog.
        QWidget::keyPressEvent(event);
    }
}

void ForecastChart::mousePressEvent(QMouseEvent* event)
{
    const qreal step = dayWidth();
    if (step > 0 && event->button() == Qt::LeftButton) {
        // With the area starting at 30 and days 20 wide, a click at 75 gives 2.25, so day 2.
        // Clicks beside the area choose the nearest end day.
        choose(static_cast<int>((event->position().x() - plotArea().left()) / step));
    }
    QWidget::mousePressEvent(event);
}

} // namespace sumire
