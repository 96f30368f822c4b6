#pragma once

#include <QImage>
#include <QString>

#include <vector>

namespace sumire::pictures {

// One finished picture and the file name it is stored under in resources/images.
struct Picture {
    QString fileName;
    QImage image;
};

using Pictures = std::vector<Picture>;

// Each drawing function takes the scale it draws for, 1 or 2 device pixels to a logical pixel; its sizes are
// logical, so a picture at scale 2 has twice as many pixels each way and the same file name.

} // namespace sumire::pictures
