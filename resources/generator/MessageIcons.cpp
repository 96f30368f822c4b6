/*
 * Paints the message marks in logical coordinates on a 32-unit square, leaving the device scale to
 * canvas. The round marks start from disc, which returns a finished ground, and then open a second
 * painter on that image for the white sign. The warning builds its own triangle instead. Later
 * shapes cover earlier ones, so the ground must come first.
 */
#include "MessageIcons.h"

#include "Drawing.h"

#include <QPainter>
#include <QPainterPath>

namespace sumire::pictures {

namespace {

constexpr int side = 32;
const QColor infoBlue(32, 96, 200);
const QColor warningYellow(248, 200, 24);
const QColor criticalRed(208, 32, 32);
// Black at alpha 96 of 255, so the rim darkens whatever fill lies under it and one colour serves
// both blue and red discs.
const QColor rim(0, 0, 0, 96);

QImage disc(const QColor& fill, int scale)
{
    QImage image = canvas(side, side, Qt::transparent, scale);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(rim, 1.5));
    painter.setBrush(fill);
    // The pen is centred on the edge, so its outer half of 0.75 ends 0.75 inside the picture and
    // is not clipped.
    painter.drawEllipse(QRectF(1.5, 1.5, side - 3, side - 3));
    return image;
}

// The "i": a dot over a stem, both rounded, in white.
QImage information(int scale)
{
    QImage image = disc(infoBlue, scale);
    QPainter painter(&image);
    // Render hints belong to the painter, not the image, so the one set in disc does not carry
    // over.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(16, 9.5), 2.6, 2.6);
    // Centred under the dot, as 13.6 + 4.8 / 2 = 16; the dot ends at 12.1, leaving a gap of 1.9.
    painter.drawRoundedRect(QRectF(13.6, 14, 4.8, 12), 1.6, 1.6);
    return image;
}

QImage question(int scale)
{
    QImage image = disc(infoBlue, scale);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // drawPath also fills, and a brush would turn the open hook into a solid shape.
    painter.setBrush(Qt::NoBrush);
    QPainterPath hook;
    hook.moveTo(11, 12.5);
    hook.cubicTo(11, 6.5, 21, 6.5, 21, 12);
    // The round cap extends the hook by 2, to 21.5, still clear of the dot's top at 22.6.
    hook.cubicTo(21, 15.5, 16, 16, 16, 19.5);
    painter.drawPath(hook);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(16, 25), 2.4, 2.4);
    return image;
}

// The "!" on a yellow triangle with rounded corners, in black.
QImage warning(int scale)
{
    QImage image = canvas(side, side, Qt::transparent, scale);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath triangle;
    triangle.moveTo(16, 2.5);
    triangle.lineTo(30, 28.5);
    triangle.lineTo(2, 28.5);
    triangle.closeSubpath();
    // The path has sharp corners; the round join of this pen is what rounds them.
    painter.setPen(QPen(QColor(120, 88, 0), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(warningYellow);
    painter.drawPath(triangle);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawRoundedRect(QRectF(14, 9.5, 4, 11), 1.5, 1.5);
    painter.drawEllipse(QPointF(16, 24.5), 2.2, 2.2);
    return image;
}

QImage critical(int scale)
{
    QImage image = disc(criticalRed, scale);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(10.5, 10.5), QPointF(21.5, 21.5));
    painter.drawLine(QPointF(21.5, 10.5), QPointF(10.5, 21.5));
    return image;
}

} // namespace

Pictures drawMessageIcons(int scale)
{
    return {{QStringLiteral("message-information.png"), information(scale)},
            {QStringLiteral("message-question.png"), question(scale)},
            {QStringLiteral("message-warning.png"), warning(scale)},
            {QStringLiteral("message-critical.png"), critical(scale)}};
}

} // namespace sumire::pictures
