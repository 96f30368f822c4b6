/*
 * Draws two small icons from character grids that share one colour legend. Each grid becomes a 16
 * × 16 image, is painted onto a transparent canvas of the requested scale and is returned with its
 * file name. A new icon needs its letters in the legend, since an unknown letter turns transparent
 * without a message.
 */
#include "EditorIcons.h"

#include "Drawing.h"
#include "PixelArt.h"

#include <QPainter>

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

} // namespace

Pictures drawEditorIcons(int scale)
{
    return {{QStringLiteral("brush110.png"), atScale(brushes(), scale)},
            {QStringLiteral("speaker109.png"), atScale(loudspeaker(), scale)}};
}

} // namespace sumire::pictures
