/*
 * Measures a font once, then scales dialog units to whole pixels, dropping fractions.
 */
#include "platform/qt/DialogUnits.h"

#include <QFontMetrics>

namespace sumire {

namespace {

// The average width as the dialog templates measure it: over the 52 Latin letters, rounded.
int averageCharacterWidth(const QFontMetrics& metrics)
{
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // Dividing by 26 gives twice the average, and adding 1 before halving rounds it: a total of
    // 390 gives 15, then 8 for 7.5.
    return (metrics.horizontalAdvance(letters) / 26 + 1) / 2;
}

} // namespace

DialogUnits::DialogUnits(const QFont& font)
{
    const QFontMetrics metrics(font);
    m_averageWidth = std::max(1, averageCharacterWidth(metrics));
    m_height = std::max(1, metrics.height());
}

int DialogUnits::x(int units) const
{
    // Multiplying first keeps the precision: 7 units at width 6 give 42 / 4 = 10, where 6 / 4
    // first would give 7.
    return units * m_averageWidth / 4;
}

int DialogUnits::y(int units) const
{
    return units * m_height / 8;
}

QRect DialogUnits::rect(int left, int top, int width, int height) const
{
    return QRect(x(left), y(top), x(width), y(height));
}

QSize DialogUnits::size(int width, int height) const
{
    return QSize(x(width), y(height));
}

} // namespace sumire
