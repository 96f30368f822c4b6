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

} // namespace sumire::pictures
