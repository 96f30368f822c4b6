#pragma once

#include <QHash>
#include <QImage>
#include <QRgb>

#include <initializer_list>

namespace sumire::pictures {

// A small picture written as rows of characters, one character a pixel, each looked up in `legend`.
// A character the legend does not name is a transparent pixel. Every row must be as long as the first;
// the generator stops on a malformed picture rather than draw it wrongly. Callers keep the rows one under
// another (clang-format off), so that the source shows the picture.
QImage pixelArt(std::initializer_list<const char*> rows, const QHash<char, QRgb>& legend);

} // namespace sumire::pictures
