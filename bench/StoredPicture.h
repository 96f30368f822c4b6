#pragma once

#include "content/Image.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace sumire::bench {

// A photograph-like 640 x 480 picture: smooth shades with some grain.
inline std::unique_ptr<Image> photograph()
{
    auto image = std::make_unique<Image>();
    image->setHeader(BitmapInfo::create(640, 480, 24, 0));
    image->CreateBitmap();
    unsigned seed = 12345;
    for (std::int32_t y = 0; y < image->height(); ++y) {
        std::uint8_t* row = image->row(y);
        for (std::int32_t x = 0; x < image->width(); ++x) {
            seed = seed * 1103515245 + 12345;
            const int grain = static_cast<int>(seed >> 28);
            row[3 * x] = static_cast<std::uint8_t>(x / 3 + grain);
            row[3 * x + 1] = static_cast<std::uint8_t>(y / 2 + grain);
            row[3 * x + 2] = static_cast<std::uint8_t>((x + y) / 5 + grain);
        }
    }
    return image;
}

// The stored JPEG of the image segment at `offset` of a book's images file: behind its little-endian length
// word and its format word.
inline std::vector<std::uint8_t> storedJpeg(const std::vector<std::uint8_t>& images, std::uint32_t offset)
{
    std::uint32_t length = 0;
    for (int i = 3; i >= 0; --i) {
        length = length << 8 | images[offset + i];
    }
    const auto begin = images.begin() + offset + 8;
    return {begin, begin + length};
}

} // namespace sumire::bench
