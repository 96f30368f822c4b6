#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace sumire {

// The program's own pictures (":/images/NAME.png", with NAME@2x.png for screens of two device pixels to a
// logical one), read as the PNG files they are. Qt, asked to read a picture without being told it is a PNG,
// first loads every image plug-in it has (GIF, ICO, JPEG and the JPEG library behind it) to ask each one;
// the first window needs none of them.
class ResourcePicture {
public:
    // The picture for a screen of `scale` device pixels to a logical one: the @2x file where the scale asks
    // for more and there is one. Null when `path` names no readable picture.
    static QPixmap pixmap(const QString& path, qreal scale);
    // The one PNG file at `path`, as it is.
    static QPixmap read(const QString& path);
    // The picture at the application's scale, as an icon.
    static QIcon icon(const QString& path);
};

} // namespace sumire
