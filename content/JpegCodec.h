#pragma once

#include "storage/DataReader.h"
#include "storage/DataWriter.h"

namespace sumire {

class Image;

// JPEG through the IJG library: colour and greyscale files are read as 24-bit pictures; every picture is
// written as a colour baseline JPEG of quality 75.
class JpegCodec {
public:
    static void LoadJpeg(Image& image, DataReader& reader);
    static void SaveJpeg(const Image& image, DataWriter& writer);
};

} // namespace sumire
