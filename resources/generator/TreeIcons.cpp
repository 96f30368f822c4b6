/*
 * Draws six 16 × 16 icons from character grids and joins them into one strip on white. Two of the
 * icons, the closed and the open book, are whole grids of their own. The other four share one pad,
 * which is used blank or has a transparent grid of ruled lines, a question mark or a pencil
 * painted over it by padWith. drawTreeIcons then places them from left to right and returns the
 * strip as a single named picture. All the grids take their colours from the same legend.
 */
#include "TreeIcons.h"

#include "Drawing.h"
#include "PixelArt.h"

#include <QPainter>

namespace sumire::pictures {

namespace {

// Each grid below has this many rows of this many characters, one per pixel, and the strip steps
// by it too. Another size would mean redrawing the grids.
constexpr int iconSize = 16;

// No colour here may be pure white: white is the strip's transparent background.
const QHash<char, QRgb> legend = {
    {'K', qRgb(40, 32, 48)},    // outline
    {'P', qRgb(136, 72, 184)},  // purple cover
    {'D', qRgb(88, 32, 128)},   // cover in shadow, spine
    {'L', qRgb(208, 176, 236)}, // cover label
    {'W', qRgb(250, 250, 238)}, // paper
    {'G', qRgb(150, 150, 150)}, // printed lines
    {'A', qRgb(168, 168, 168)}, // shadow under a pad
    {'R', qRgb(184, 52, 52)},   // pad binding
    {'B', qRgb(110, 150, 220)}, // ruled lines
    {'Q', qRgb(208, 24, 24)},   // question mark
    {'Y', qRgb(248, 208, 48)},  // pencil, lit side
    {'O', qRgb(208, 150, 24)},  // pencil, shaded side
    {'M', qRgb(176, 176, 184)}, // pencil ferrule
    {'E', qRgb(240, 140, 160)}, // eraser
    {'S', qRgb(236, 196, 148)}, // sharpened wood
    {'N', qRgb(56, 56, 56)},    // pencil lead
};

// The spine is the dark column at the left, and the paper shows only as one row near the bottom,
// between the cover's edge and its shaded underside. A dot has no entry in the legend and leaves
// its pixel without a colour.
QImage closedBook()
{
    // clang-format off
    return pixelArt({"................",
                     "..KKKKKKKKKKKKK.",
                     "..KDPPPPPPPPPPK.",
                     "..KDPPPPPPPPPPK.",
                     "..KDPPLLLLLLPPK.",
                     "..KDPPLDDDDLPPK.",
                     "..KDPPLLLLLLPPK.",
                     "..KDPPPPPPPPPPK.",
                     "..KDPPPPPPPPPPK.",
                     "..KDPPPPPPPPPPK.",
                     "..KDPPPPPPPPPPK.",
                     "..KDPPPPPPPPPPK.",
                     "..KDKKKKKKKKKKK.",
                     "..KDWWWWWWWWWWK.",
                     "..KDDDDDDDDDDDK.",
                     "...KKKKKKKKKKKK."},
                    legend);
    // clang-format on
}

// The two pages mirror each other about the middle, where two outline columns meet as the fold.
// The cover shows only in the two rows below the pages.
QImage openBook()
{
    // clang-format off
    return pixelArt({"................",
                     "................",
                     "..KKKK....KKKK..",
                     ".KWWWWKKKKWWWWK.",
                     ".KWGGGWKKWGGGWK.",
                     ".KWWWWWKKWWWWWK.",
                     ".KWGGGWKKWGGGWK.",
                     ".KWWWWWKKWWWWWK.",
                     ".KWGGGWKKWGGGWK.",
                     ".KWWWWWKKWWWWWK.",
                     ".KWGGGWKKWGGGWK.",
                     ".KWWWWWKKWWWWWK.",
                     "KPKKKKKKKKKKKKPK",
                     "KPPPPPPDDPPPPPPK",
                     ".KKKKKKKKKKKKKK.",
                     "................"},
                    legend);
    // clang-format on
}

// The pad every book icon starts from; the others draw on top of it.
QImage blankPad()
{
    // clang-format off
    return pixelArt({"................",
                     "..KKKKKKKKKKKK..",
                     "..KRRRRRRRRRRKA.",
                     "..KRRRRRRRRRRKA.",
                     "..KKKKKKKKKKKKA.",
                     "..KWWWWWWWWWWKA.",
                     "..KWWWWWWWWWWKA.",
                     "..KWWWWWWWWWWKA.",
                     "..KWWWWWWWWWWKA.",
                     "..KWWWWWWWWWWKA.",
                     "..KWWWWWWWWWWKA.",
                     "..KWWWWWWWWWWKA.",
                     "..KWWWWWWWWWWKA.",
                     "..KWWWWWWWWWWKA.",
                     "..KKKKKKKKKKKKA.",
                     "...AAAAAAAAAAAA."},
                    legend);
    // clang-format on
}

// The lines lie on rows 6, 8, 10 and 12, counted from 0, and columns 4 to 11. The pad's paper
// covers rows 5 to 13 and columns 3 to 12, so a pixel of paper stays free at either end of a line.
// Moving the paper in blankPad means moving these as well.
QImage ruledLines()
{
    // clang-format off
    return pixelArt({"................",
                     "................",
                     "................",
                     "................",
                     "................",
                     "................",
                     "....BBBBBBBB....",
                     "................",
                     "....BBBBBBBB....",
                     "................",
                     "....BBBBBBBB....",
                     "................",
                     "....BBBBBBBB....",
                     "................",
                     "................",
                     "................"},
                    legend);
    // clang-format on
}

// The mark takes the full height of the pad's paper, rows 5 to 13, with row 11 left open between
// the hook and the dot.
QImage questionMark()
{
    // clang-format off
    return pixelArt({"................",
                     "................",
                     "................",
                     "................",
                     "................",
                     "......QQQQ......",
                     ".....QQ..QQ.....",
                     ".........QQ.....",
                     "........QQ......",
                     ".......QQ.......",
                     ".......QQ.......",
                     "................",
                     ".......QQ.......",
                     ".......QQ.......",
                     "................",
                     "................"},
                    legend);
    // clang-format on
}

// Unlike the other overlays this one leaves the paper: the eraser end crosses the red binding and
// the shadow at the upper right, and the point ends on the pad's left outline. It therefore
// carries its own outline to stand out from what it covers.
QImage pencil()
{
    // clang-format off
    return pixelArt({"................",
                     "............KK..",
                     "...........KEEK.",
                     "..........KEEK..",
                     ".........KMMK...",
                     "........KYOK....",
                     ".......KYOK.....",
                     "......KYOK......",
                     ".....KYOK.......",
                     "....KYOK........",
                     "...KSSK.........",
                     "..KSNK..........",
                     "..KNK...........",
                     "..K.............",
                     "................",
                     "................"},
                    legend);
    // clang-format on
}

// Paints the overlay at the pad's top left corner, so both grids count rows and columns alike. The
// pad shows through wherever the overlay has a dot.
QImage padWith(const QImage& overlay)
{
    // A fresh pad for each call, so one overlay never shows up in another icon.
    QImage pad = blankPad();
    QPainter painter(&pad);
    painter.drawImage(0, 0, overlay);
    return pad;
}

} // namespace

// The order of the array is the order in the strip: closed book at 0, open book at 16, ruled pad
// at 32, question mark at 48, blank pad at 64 and pencil at 80. Inserting or moving an entry
// shifts the icons after it.
Pictures drawTreeIcons(int scale)
{
    const QImage icons[] = {closedBook(), openBook(),       padWith(ruledLines()), padWith(questionMark()),
                            blankPad(),   padWith(pencil())};
    // The 6 must match the number of icons above; 6 × 16 gives a strip 96 wide.
    QImage strip = canvas(iconSize * 6, iconSize, Qt::white, scale);
    QPainter painter(&strip);
    int x = 0;
    for (const QImage& icon : icons) {
        painter.drawImage(x, 0, icon);
        x += iconSize;
    }
    // Painting has to be finished before the strip's pixels are read for the conversion. RGB32
    // keeps no alpha, so white alone marks the background.
    painter.end();
    return {{QStringLiteral("tree103.png"), strip.convertToFormat(QImage::Format_RGB32)}};
}

} // namespace sumire::pictures
