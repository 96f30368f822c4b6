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
    // Gives `image` the header from the JPEG's frame header alone, found without the library, raising for
    // a frame the library would refuse; the tables are passed over unread. For telling a picture's size as
    // cheaply as it can be: whatever MeasureJpeg accepts, this accepts with the same size.
    static void ReadJpegHeader(Image& image, DataReader& reader);
    static void SaveJpeg(const Image& image, DataWriter& writer);
};

} // namespace sumire
