#pragma once

#include "content/Image.h"

#include <memory>
#include <string_view>

namespace sumire {

// A WebP picture, which the program's own loaders do not read, decoded by libwebp into a 24-bit picture, its
// transparency laid on white as a PNG's is.
class WebpPicture {
public:
    static bool recognizes(std::string_view bytes);
    // Nothing for bytes that do not decode, or a picture over Image::kMaxPixelBytes.
    static std::unique_ptr<Image> decode(std::string_view bytes);
};

} // namespace sumire
