/*
 * Turns rows of characters into an image, one pixel each, and ends the program at the first row of
 * uneven length.
 */
#include "PixelArt.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace sumire::pictures {

QImage pixelArt(std::initializer_list<const char*> rows, const QHash<char, QRgb>& legend)
{
    // The first row sets the width, so the list must not be empty.
    const int width = static_cast<int>(std::strlen(*rows.begin()));
    QImage image(width, static_cast<int>(rows.size()), QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, and characters outside the legend are skipped below.
    image.fill(Qt::transparent);
    int y = 0;
    for (const char* row : rows) {
        if (static_cast<int>(std::strlen(row)) != width) {
            std::fprintf(stderr, "Pixel art row %d is not %d pixels wide: %s\n", y, width, row);
            std::exit(1);
        }
        for (int x = 0; x < width; ++x) {
            const auto colour = legend.constFind(row[x]);
            if (colour != legend.cend())
                image.setPixel(x, y, *colour);
        }
        ++y;
    }
    return image;
}

} // namespace sumire::pictures
