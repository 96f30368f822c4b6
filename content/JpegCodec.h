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
    // Gives `image` the header LoadJpeg would give it, but no pixel memory, and raises what LoadJpeg raises
    // for a JPEG it cannot decode, as far as that shows without decoding: the headers, and for a JPEG of
    // one scan the tables of that scan.
    static void MeasureJpeg(Image& image, DataReader& reader);
    // Gives `image` the header from the JPEG's headers alone, raising for headers that do not hold
    // together; the tables are not checked further. For telling a picture's size as cheaply as it can be.
    static void ReadJpegHeader(Image& image, DataReader& reader);
    static void SaveJpeg(const Image& image, DataWriter& writer);

private:
    static void measure(Image& image, DataReader& reader, bool checkTables);
};

} // namespace sumire
