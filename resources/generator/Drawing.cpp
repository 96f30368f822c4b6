/*
 * Supplies the shared drawing steps of the picture generator: the font, the blank canvas, the
 * button frame and the look of disabled controls. Callers paint on a canvas in logical pixels, and
 * its device pixel ratio turns them into device pixels. The disabled look rests on recolouring a
 * layer through its own alpha, once in grey for the face and once in white for the edge beneath
 * it.
 */
#include "Drawing.h"

#include <QFontDatabase>
#include <QPainter>

#include <cstdio>
#include <cstdlib>

namespace sumire::pictures {

namespace {

// `layer`'s coverage, painted in one colour.
QImage silhouette(const QImage& layer, const QColor& colour)
{
    QImage shape = layer.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&shape);
    // SourceIn keeps the alpha already there and replaces the colour, so half-covered edge pixels
    // stay half covered.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    // The rectangle counts device pixels but the painter logical ones; at scale 2 it is larger
    // than the layer and gets clipped, so everything is still covered.
    painter.fillRect(shape.rect(), colour);
    return shape;
}

// Fills the pixels a line of the frame covers: the row or column between two corners, both included.
void fillSpan(QPainter& painter, int x0, int y0, int x1, int y1, const QColor& colour)
{
    painter.fillRect(QRect(QPoint(x0, y0), QPoint(x1, y1)).normalized(), colour);
}

} // namespace

QFont boldGothic(int pixelSize)
{
    const QStringList families = QFontDatabase::families();
    for (const char* family : {"IPAPGothic", "IPAGothic"}) {
        if (families.contains(QLatin1String(family))) {
            QFont font(QString::fromLatin1(family));
            font.setPixelSize(pixelSize);
            font.setBold(true);
            return font;
        }
    }
    std::fprintf(stderr, "No IPA Gothic font installed (Debian: fonts-ipafont-gothic)\n");
    std::exit(1);
}

QImage canvas(int width, int height, const QColor& ground, int scale)
{
    // 128 × 32 at scale 2 gives 256 × 64 device pixels.
    QImage image(width * scale, height * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(ground);
    return image;
}

void drawBevel(QPainter& painter, const QRect& rect, bool pressed)
{
    const QColor darkest(48, 48, 48), dark(96, 96, 96), light(224, 224, 224), lightest(240, 240, 240);
    const QColor outerLow = pressed ? lightest : darkest, innerLow = pressed ? light : dark;
    const QColor outerHigh = pressed ? dark : lightest, innerHigh = pressed ? darkest : light;
    const int l = rect.left(), t = rect.top(), r = rect.right(), b = rect.bottom();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The low lines run the full side and the high lines stop one pixel short, so the bottom left
    // and top right corners take the low colour.
    fillSpan(painter, l, b, r, b, outerLow);
    fillSpan(painter, r, t, r, b, outerLow);
    fillSpan(painter, l + 1, b - 1, r - 1, b - 1, innerLow);
    fillSpan(painter, r - 1, t + 1, r - 1, b - 1, innerLow);
    fillSpan(painter, l, t, l, b - 1, outerHigh);
    fillSpan(painter, l, t, r - 1, t, outerHigh);
    fillSpan(painter, l + 1, t + 1, l + 1, b - 2, innerHigh);
    fillSpan(painter, l + 1, t + 1, r - 2, t + 1, innerHigh);
    painter.restore();
}

QImage greyed(const QImage& layer)
{
    return silhouette(layer, QColor(128, 128, 128));
}

void drawRecessed(QPainter& painter, const QPoint& topLeft, const QImage& shape, const QImage& face)
{
    // The white copy must come first: the face then hides all of it but the shifted edge.
    painter.drawImage(topLeft + QPoint(1, 1), silhouette(shape, Qt::white));
    painter.drawImage(topLeft, face);
}

} // namespace sumire::pictures
