/*
 * Loads PNG pictures with the format fixed beforehand. pixmap() chooses between the plain file and
 * its @2x sibling, and icon() holds both on a dense screen. An unreadable plain file comes out as
 * a null pixmap and an empty icon.
 */
#include "platform/qt/ResourcePicture.h"

#include <QFile>
#include <QGuiApplication>
#include <QImageReader>

namespace sumire {

namespace {

QImage readPng(const QString& path)
{
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

QString doubled(const QString& path)
{
    QString name = path;
    if (name.endsWith(QLatin1String(".png"))) {
        name.insert(name.size() - 4, QLatin1String("@2x"));
    }
    return name;
}

} // namespace

QPixmap ResourcePicture::pixmap(const QString& path, qreal scale)
{
    if (scale > 1) {
        const QString larger = doubled(path);
        if (larger != path && QFile::exists(larger)) {
            QImage image = readPng(larger);
            // A 64-pixel image then counts as 32 logical pixels wide.
            image.setDevicePixelRatio(2);
            return QPixmap::fromImage(std::move(image));
        }
    }
    return read(path);
}

QPixmap ResourcePicture::read(const QString& path)
{
    return QPixmap::fromImage(readPng(path));
}

QIcon ResourcePicture::icon(const QString& path)
{
    QIcon icon;
    const QPixmap normal = pixmap(path, 1);
    if (normal.isNull()) {
        return icon;
    }
    icon.addPixmap(normal);
    const qreal scale = qGuiApp != nullptr ? qGuiApp->devicePixelRatio() : 1;
    if (scale > 1) {
        icon.addPixmap(pixmap(path, scale));
    }
    return icon;
}

} // namespace sumire
