/*
 * Paints a borrowed image, shrunk where needed and centred on a plain background. setImage stores
 * the pointer and schedules a repaint; paintEvent then gets the target rectangle from placement
 * and draws through a temporary QImage from wrapPixels. With no image to show, painting ends after
 * the background fill.
 */
#include "widgets/ImageView.h"

#include "content/Image.h"

#include <QImage>
#include <QPainter>

namespace sumire {

namespace {

// The image's pixel memory seen as a QImage, rows in memory order (the picture upside down), no copy.
QImage wrapPixels(const Image& image)
{
    const auto stride = static_cast<qsizetype>(image.stride());
    if (image.bitCount() == 24) {
        return QImage(image.pixels(), image.width(), image.height(), stride, QImage::Format_BGR888);
    }
    QImage wrapped(image.pixels(), image.width(), image.height(), stride, QImage::Format_Indexed8);
    const BitmapInfo& header = image.header();
    // Starts all black, so pixel values beyond a short palette still have a colour.
    QList<QRgb> colours(256, qRgb(0, 0, 0));
    for (std::uint32_t i = 0; i < header.paletteEntries() && i < 256; ++i) {
        const std::uint8_t* entry = header.palette() + i * BitmapInfo::kEntrySize;
        // Palette bytes are stored blue, green, red.
        colours[static_cast<qsizetype>(i)] = qRgb(entry[2], entry[1], entry[0]);
    }
    wrapped.setColorTable(colours);
    return wrapped;
}

} // namespace

ImageView::ImageView(QWidget* parent) : QWidget(parent), m_withoutImage(palette().color(QPalette::Button)) {}

void ImageView::setImage(const Image* image)
{
    m_image = image;
    update();
}

QRect ImageView::placement(QSize client, QSize picture)
{
    const qint64 cw = client.width();
    const qint64 ch = client.height();
    const qint64 iw = picture.width();
    const qint64 ih = picture.height();
    if (iw <= 0 || ih <= 0) {
        return {};
    }
    // Fit the width first, then the height if the result is too tall. A 200x400 picture in a
    // 100x100 view first becomes 100x200, then 50x100 at x = 25.
    qint64 dw = cw >= iw ? iw : cw;
    qint64 x = cw >= iw ? (cw - iw) / 2 : 0;
    qint64 dh = ih * dw / iw;
    qint64 y = 0;
    if (ch >= dh) {
        y = (ch - dh) / 2;
    } else {
        dh = ch;
        dw = iw * ch / ih;
        x = (cw - dw) / 2;
    }
    return QRect(int(x), int(y), int(dw), int(dh));
}

void ImageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const bool showing = m_image != nullptr && m_image->hasImage();
    painter.fillRect(rect(), showing ? m_withImage : m_withoutImage);
    if (!showing) {
        return;
    }
    const QRect target = placement(size(), QSize(m_image->width(), m_image->height()));
    // Integer division can round a very thin picture's side down to 0.
    if (target.isEmpty()) {
        return;
    }
    // Bottom-up rows: draw the memory flipped about the target's horizontal middle.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // The origin moves to the bottom edge, so that after the flip y grows upwards and the first
    // row in memory lands lowest. top() + height() is used because QRect::bottom() is one less.
    painter.translate(target.left(), target.top() + target.height());
    painter.scale(1.0, -1.0);
    painter.drawImage(QRect(0, 0, target.width(), target.height()), wrapPixels(*m_image));
}

} // namespace sumire
