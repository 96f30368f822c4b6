/*
 * Paints the program icon, a violet on a ruled word card, at two sizes. All coordinates belong to
 * a 256-unit square, and icon() scales the painter once so that the painting functions need not
 * know the size. Later shapes cover earlier ones, so the order of calls decides what lies in
 * front: card, stem, leaves, petals, veins, centre. Functions that move or rotate the painter
 * restore it before they return.
 */
#include "ProgramIcon.h"

#include "Drawing.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace sumire::pictures {

namespace {

// The icon is drawn in a 256-unit square and scaled to each size.
constexpr double designSize = 256;

const QColor petalRim(72, 24, 112);
const QColor stemGreen(56, 132, 56);

void paintCard(QPainter& painter)
{
    const QRectF card(44, 48, 188, 176);
    painter.setPen(Qt::NoPen);
    // Six faint layers, each shifted further, add up to a soft shadow: where all overlap it is
    // about 29 percent black, and it fades out towards the last shift of (9, 12).
    for (int step = 1; step <= 6; ++step) {
        painter.setBrush(QColor(0, 0, 0, 14));
        painter.drawRoundedRect(card.translated(1.5 * step, 2 * step), 16, 16);
    }
    QLinearGradient paper(card.topLeft(), card.bottomRight());
    paper.setColorAt(0, QColor(255, 253, 244));
    paper.setColorAt(1, QColor(240, 234, 214));
    painter.setBrush(paper);
    painter.setPen(QPen(QColor(150, 138, 110), 3));
    painter.drawRoundedRect(card, 16, 16);

    painter.setPen(QPen(QColor(228, 96, 96), 2.5));
    painter.drawLine(QPointF(96, 96), QPointF(220, 96));
    painter.setPen(QPen(QColor(160, 184, 226), 2));
    // Gives lines at 124, 148, 172 and 196; 220 is excluded.
    for (double y = 124; y < 220; y += 24)
        painter.drawLine(QPointF(58, y), QPointF(220, y));

    // A word card is punched at one corner and carried on a ring with the rest of the stack. The ring is
    // centred on the corner and passes through the hole: in front of the card from the top edge to the
    // hole, behind it from the hole to the left edge.
    const QPointF corner = card.topLeft(), hole = corner + QPointF(24, 24);
    // The distance from the corner to the hole, about 33.9, so that the ring runs through the
    // hole's centre. Moving the hole means changing this too.
    const double ringRadius = 24 * std::sqrt(2.0);
    const QRectF ring(corner - QPointF(ringRadius, ringRadius), QSizeF(2 * ringRadius, 2 * ringRadius));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(120, 110, 90));
    painter.drawEllipse(hole, 8, 8);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(96, 96, 108), 9, Qt::SolidLine, Qt::RoundCap));
    // Qt counts arcs in sixteenths of a degree, anticlockwise from three o'clock. This one starts
    // at the hole, lower right of the corner, and ends straight below the corner at the card's
    // left edge; the missing 45 degrees are the part behind the card.
    painter.drawArc(ring, -45 * 16, 315 * 16);
    painter.setPen(QPen(QColor(214, 214, 226), 3, Qt::SolidLine, Qt::RoundCap));
    // The highlight stops 15 degrees short of the ring at both ends.
    painter.drawArc(ring, -30 * 16, 285 * 16);
}

// The leaf is built pointing up from `base` and then turned by `angle` degrees, clockwise when
// positive.
void paintLeaf(QPainter& painter, const QPointF& base, double angle, double length)
{
    painter.save();
    painter.translate(base);
    painter.rotate(angle);
    QPainterPath leaf;
    leaf.moveTo(0, 0);
    leaf.cubicTo(-length * 0.75, -length * 0.1, -length * 0.6, -length * 1.05, 0, -length);
    leaf.cubicTo(length * 0.6, -length * 1.05, length * 0.75, -length * 0.1, 0, 0);
    QLinearGradient shade(0, 0, 0, -length);
    shade.setColorAt(0, QColor(40, 112, 48));
    shade.setColorAt(1, QColor(104, 176, 88));
    painter.setBrush(shade);
    painter.setPen(QPen(QColor(28, 80, 36), 2.5));
    painter.drawPath(leaf);
    painter.setPen(QPen(QColor(28, 80, 36, 160), 2));
    painter.drawLine(QPointF(0, -length * 0.1), QPointF(0, -length * 0.85));
    painter.restore();
}

// One petal reaching `length` from the flower's heart in the direction `angle` (0 = up, clockwise).
void paintPetal(QPainter& painter, double angle, double length, double width, const QColor& inner, const QColor& outer)
{
    // Rotates about the current origin, so the caller must already have moved it to the flower's
    // heart.
    painter.save();
    painter.rotate(angle);
    QPainterPath petal;
    petal.moveTo(0, 0);
    // `width` places the control points and is not the petal's true width: 26 gives about 20 units
    // to each side halfway along the curve.
    petal.cubicTo(-width, -length * 0.25, -width * 1.1, -length, 0, -length);
    petal.cubicTo(width * 1.1, -length, width, -length * 0.25, 0, 0);
    QRadialGradient colour(QPointF(0, 0), length);
    colour.setColorAt(0, inner);
    colour.setColorAt(1, outer);
    painter.setBrush(colour);
    painter.setPen(QPen(petalRim, 2.5));
    painter.drawPath(petal);
    painter.restore();
}

// Dark veins on the lower petal, which a violet shows to guide insects to its heart.
void paintVeins(QPainter& painter)
{
    painter.setPen(QPen(QColor(60, 16, 96), 2, Qt::SolidLine, Qt::RoundCap));
    for (double angle : {-30.0, -12.0, 0.0, 12.0, 30.0}) {
        painter.save();
        // Adding 180 turns the upward frame down onto the lower petal; the veins start 10 units
        // out, clear of the centre's 7 × 6 radii.
        painter.rotate(180 + angle);
        painter.drawLine(QPointF(0, -10), QPointF(0, -26));
        painter.restore();
    }
}

void paintViolet(QPainter& painter, const QPointF& heart)
{
    painter.setPen(QPen(stemGreen, 6, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    QPainterPath stem(QPointF(heart.x() - 14, 214));
    // The stem ends just below the heart, where the petals painted later cover its tip.
    stem.cubicTo(QPointF(heart.x() - 10, 180), QPointF(heart.x() + 22, 170), heart + QPointF(4, 6));
    painter.drawPath(stem);
    paintLeaf(painter, QPointF(heart.x() - 14, 212), -62, 46);
    paintLeaf(painter, QPointF(heart.x() - 12, 212), 56, 38);

    painter.save();
    painter.translate(heart);
    // Tilts only the flower, since the stem and leaves are already painted.
    painter.rotate(-8);
    const QColor deep(96, 40, 160), bright(154, 96, 220), pale(236, 222, 250);
    // Back to front: the upper pair, the side pair, then the lower petal over them.
    paintPetal(painter, -28, 60, 26, bright, deep);
    paintPetal(painter, 28, 60, 26, bright, deep);
    paintPetal(painter, -100, 52, 22, pale, bright);
    paintPetal(painter, 100, 52, 22, pale, bright);
    paintPetal(painter, 180, 58, 30, pale, bright);
    paintVeins(painter);
    painter.setPen(QPen(QColor(150, 100, 0), 1.5));
    painter.setBrush(QColor(255, 210, 40));
    painter.drawEllipse(QPointF(0, 0), 7, 6);
    painter.restore();
}

QImage icon(int size, int scale)
{
    QImage image = canvas(size, size, Qt::transparent, scale);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // designSize is a double, so 48 / 256 gives 0.1875 and not an integer 0. The canvas's own
    // ratio multiplies this: at scale 2 the small icon has 96 × 96 device pixels.
    painter.scale(size / designSize, size / designSize);
    paintCard(painter);
    paintViolet(painter, QPointF(150, 118));
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

Pictures drawProgramIcon(int scale)
{
    return {{QStringLiteral("sumire.png"), icon(256, scale)}, {QStringLiteral("sumire-48.png"), icon(48, scale)}};
}

} // namespace sumire::pictures
