#pragma once

#include "storage/DataReader.h"
#include "storage/DataWriter.h"

namespace sumire {

class Image;

// Windows bitmap files, uncompressed, 8 bits with a palette or 24 bits, top-down or bottom-up.
class BmpCodec {
public:
    static void LoadBmp(Image& image, DataReader& reader);
    // Always bottom-up, with the header as the image holds it.
    static void SaveBmp(const Image& image, DataWriter& writer);
};

} // namespace sumire
