#pragma once

#include <QImage>

namespace sumire::pictures {

// `image` as an 8-bit palette picture. The palette holds the image's most frequent colours, so the flat
// ground and the solid colours of marks and words keep their exact values; the rarer anti-aliasing shades
// beyond 256 colours take the nearest colour in the palette.
QImage toIndexed8(const QImage& image);

} // namespace sumire::pictures
