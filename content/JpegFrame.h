#pragma once

#include "storage/DataReader.h"

#include <cstdint>

namespace sumire {

// The frame header of a JPEG, found by walking its markers up to the first scan as the IJG library does,
// but without reading the tables it passes: the picture's size and its number of components, for telling a
// picture's size at a small part of the library's cost. A frame the library would refuse to read is
// refused as it refuses it (Image::Error 6, or 4 when the data ends first); the tables are not checked.
class JpegFrame {
public:
    // Reads from the reader's position on; raises Image::Error.
    static JpegFrame read(DataReader& reader);

    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t components = 0;
};

} // namespace sumire
