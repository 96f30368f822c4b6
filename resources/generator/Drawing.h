#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>

class QPainter;

namespace sumire::pictures {

// The grey every button face is drawn on, so that a face blends with the button's own fill.
inline const QColor buttonGround{192, 192, 192};

// A bold Japanese Gothic at the given pixel size. Stops the generator when no such font is installed,
// since a substitute would change every picture that carries a word.
QFont boldGothic(int pixelSize);

// A new picture of the given size in logical pixels, filled with `ground` (which may be transparent), for a
// screen of `scale` device pixels to a logical one. Painting on it is in logical pixels: a scaled picture is
// drawn anew, its lines and words as sharp as at scale 1, and pixel art drawn on it stays square-edged.
QImage canvas(int width, int height, const QColor& ground, int scale);

// The raised (or, when `pressed`, sunken) frame the program draws around its owner-drawn buttons: two
// one-pixel lines on each side, light at the top and left, dark at the bottom and right.
void drawBevel(QPainter& painter, const QRect& rect, bool pressed);

// `layer`'s shape (its opaque and partly opaque pixels) in mid grey: how a disabled control shows a mark or
// a word.
QImage greyed(const QImage& layer);

// Draws a disabled control's picture at `topLeft`: `face` over a white copy of `shape` one pixel below and
// to the right, so that the picture looks pressed into the ground.
void drawRecessed(QPainter& painter, const QPoint& topLeft, const QImage& shape, const QImage& face);

} // namespace sumire::pictures
