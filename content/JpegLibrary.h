#pragma once

#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

namespace sumire {

// The calls of libjpeg that the JPEG codec makes, from the system's library loaded with the first JPEG read or
// written: the program's start and its first window do not wait for the library.
struct JpegLibrary {
    decltype(&::jpeg_std_error) std_error;
    decltype(&::jpeg_destroy) destroy;
    decltype(&::jpeg_CreateDecompress) CreateDecompress;
    decltype(&::jpeg_read_header) read_header;
    decltype(&::jpeg_calc_output_dimensions) calc_output_dimensions;
    decltype(&::jpeg_has_multiple_scans) has_multiple_scans;
    decltype(&::jpeg_start_decompress) start_decompress;
    decltype(&::jpeg_read_scanlines) read_scanlines;
    decltype(&::jpeg_finish_decompress) finish_decompress;
    decltype(&::jpeg_resync_to_restart) resync_to_restart;
    decltype(&::jpeg_CreateCompress) CreateCompress;
    decltype(&::jpeg_set_defaults) set_defaults;
    decltype(&::jpeg_set_quality) set_quality;
    decltype(&::jpeg_start_compress) start_compress;
    decltype(&::jpeg_write_scanlines) write_scanlines;
    decltype(&::jpeg_finish_compress) finish_compress;

    // The calls, loading the library the first time; null when it or one of the calls cannot be had.
    static const JpegLibrary* calls();
};

} // namespace sumire
