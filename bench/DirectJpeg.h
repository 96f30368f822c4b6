#pragma once

#include <cstddef>
#include <cstdio> // jpeglib.h needs FILE declared before it
#include <jpeglib.h>
#include <span>
#include <vector>

namespace sumire::bench {

// Decodes `jpeg` with libjpeg used directly into `rgb`, top row first, as the yardstick the benches hold
// Image and the book against. A caller that keeps `rgb` between calls decodes into memory already there,
// so only the decoding itself is timed.
inline void decodeDirectly(std::span<const unsigned char> jpeg, std::vector<unsigned char>& rgb)
{
    jpeg_decompress_struct info{};
    jpeg_error_mgr error{};
    info.err = jpeg_std_error(&error);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, jpeg.data(), jpeg.size());
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    rgb.resize(std::size_t(info.output_width) * info.output_height * 3);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = &rgb[std::size_t(info.output_scanline) * info.output_width * 3];
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
}

} // namespace sumire::bench
