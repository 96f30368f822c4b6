#pragma once

#include "storage/DataReader.h"
#include "storage/DataWriter.h"

namespace sumire {

class Image;

// PNG through libpng: 8-bit palette and 8-bit RGB pictures, interlaced or not.
class PngCodec {
public:
    static void LoadPng(Image& image, DataReader& reader);
    static void SavePng(const Image& image, DataWriter& writer);
};

} // namespace sumire
