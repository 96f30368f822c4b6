#include "EditorIcons.h"

#include "Drawing.h"
#include "PixelArt.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace sumire::pictures {

namespace {

// Both grids must have this size: atScale paints at the origin without fitting, so a larger one
// would be clipped and a smaller one would sit at the top left.
constexpr int iconSize = 16;

const QHash<char, QRgb> legend = {
    {'K', qRgb(40, 32, 48)},    // outline
    {'H', qRgb(176, 112, 56)},  // wooden handle
    {'M', qRgb(176, 176, 184)}, // metal ferrule
    {'R', qRgb(216, 40, 40)},   // red paint
    {'B', qRgb(40, 96, 216)},   // blue paint
    {'G', qRgb(120, 120, 132)}, // loudspeaker cone
    {'L', qRgb(200, 200, 210)}, // loudspeaker magnet, lit
    {'W', qRgb(56, 120, 200)},  // sound waves
};

// The dots are not in the legend and so stay transparent.
QImage brushes()
{
    // clang-format off
    return pixelArt({"........K.....K.",
                     ".......KHK...KHK",
                     "......KHK...KHK.",
                     ".....KHK...KHK..",
                     "....KMK...KHK...",
                     "...KMMK..KHK....",
                     "..KRRK..KMK.....",
                     ".KRRRK.KMMK.....",
                     "KRRRK.KBBK......",
                     "KRRK.KBBBK......",
                     "KRK.KBBBK.......",
                     "KK..KBBK........",
                     "...KBBK.........",
                     "...KBK..........",
                     "...KK...........",
                     "................"},
                    legend);
    // clang-format on
}

// The outer sound wave reaches the last column, so the grid has no spare room on the right.
QImage loudspeaker()
{
    // clang-format off
    return pixelArt({"................",
                     ".......KK.......",
                     "......KGK...W...",
                     ".....KGGK....W..",
                     "KKKKKGGGK.W...W.",
                     "KLLKGGGGK..W..W.",
                     "KLLKGGGGK..W...W",
                     "KLLKGGGGK..W...W",
                     "KLLKGGGGK..W...W",
                     "KLLKGGGGK..W..W.",
                     "KKKKKGGGK.W...W.",
                     ".....KGGK....W..",
                     "......KGK...W...",
                     ".......KK.......",
                     "................",
                     "................"},
                    legend);
    // clang-format on
}

// The pixel art on a canvas of the screen's scale, each of its pixels a square of the scale's side.
QImage atScale(const QImage& art, int scale)
{
    QImage image = canvas(iconSize, iconSize, Qt::transparent, scale);
    QPainter painter(&image);
    // Without smooth scaling, a grid pixel at scale 2 becomes a sharp 2 × 2 block, 32 × 32 in all.
    painter.drawImage(0, 0, art);
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

QColor colourOf(char key)
{
    return QColor::fromRgb(legend.value(key));
}

// A stroke in `fill` with the outline around it, both with round ends.
void outlinedLine(QPainter& painter, QPointF from, QPointF to, qreal width, char fill)
{
    painter.setPen(QPen(colourOf('K'), width + 1.2, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(from, to);
    painter.setPen(QPen(colourOf(fill), width, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(from, to);
}

// One brush from the end of its handle down to the point of its tip, the ferrule between.
void drawBrush(QPainter& painter, QPointF handleEnd, QPointF ferrule, QPointF ferruleEnd, QPointF tip, char paint)
{
    outlinedLine(painter, handleEnd, ferrule, 1.6, 'H');
    outlinedLine(painter, ferrule, ferruleEnd, 2.4, 'M');
    const QPointF along = ferruleEnd - ferrule;
    const QPointF across = QPointF(-along.y(), along.x()) / std::hypot(along.x(), along.y()) * 1.6;
    QPainterPath bristles(ferruleEnd + across);
    bristles.quadTo(ferruleEnd + across * 1.4 + (tip - ferruleEnd) * 0.5, tip);
    bristles.quadTo(ferruleEnd - across * 1.4 + (tip - ferruleEnd) * 0.5, ferruleEnd - across);
    bristles.closeSubpath();
    painter.setPen(QPen(colourOf('K'), 0.6));
    painter.setBrush(colourOf(paint));
    painter.drawPath(bristles);
}

// The two brushes drawn for a screen of twice the pixels: smooth strokes where the pixel art would show steps.
QImage smoothBrushes(int scale)
{
    QImage image = canvas(iconSize, iconSize, Qt::transparent, scale);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    drawBrush(painter, {9.2, 1.0}, {5.4, 4.8}, {4.2, 6.0}, {0.8, 10.8}, 'R');
    drawBrush(painter, {15.0, 1.0}, {10.2, 5.8}, {8.8, 7.2}, {3.6, 14.6}, 'B');
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

// The loudspeaker drawn for a screen of twice the pixels: its magnet, its cone and two waves.
QImage smoothLoudspeaker(int scale)
{
    QImage image = canvas(iconSize, iconSize, Qt::transparent, scale);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colourOf('K'), 0.8, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(colourOf('L'));
    painter.drawRect(QRectF(0.6, 5.0, 3.2, 6.0));
    painter.setBrush(colourOf('G'));
    painter.drawPolygon(QPolygonF({{3.8, 5.0}, {8.4, 1.4}, {8.4, 14.6}, {3.8, 11.0}}));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(colourOf('W'), 1.1, Qt::SolidLine, Qt::RoundCap));
    for (const qreal radius : {3.0, 5.6}) {
        painter.drawArc(QRectF(8.6 - radius, 8.0 - radius, 2 * radius, 2 * radius), -50 * 16, 100 * 16);
    }
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

Pictures drawEditorIcons(int scale)
{
    if (scale >= 2) {
        return {{QStringLiteral("brush110.png"), smoothBrushes(scale)},
                {QStringLiteral("speaker109.png"), smoothLoudspeaker(scale)}};
    }
    return {{QStringLiteral("brush110.png"), atScale(brushes(), scale)},
            {QStringLiteral("speaker109.png"), atScale(loudspeaker(), scale)}};
}

} // namespace sumire::pictures
