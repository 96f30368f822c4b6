/*
 * Binds the system's libjpeg at run time: the first request fills a table of function pointers by
 * name, and later requests get the same table or the same null.
 */
#include "content/JpegLibrary.h"

#include "platform/posix/SystemLibrary.h"

#include <optional>
#include <string>

namespace sumire {

namespace {

std::optional<JpegLibrary> load()
{
    // The library's file name carries the version of its interface, which the header names.
    const SystemLibrary library(("libjpeg.so." + std::to_string(JPEG_LIB_VERSION)).c_str());
    JpegLibrary jpeg{};
// The field name doubles as the symbol name: std_error is looked up as "jpeg_std_error", so the
// two must match.
#define SUMIRE_JPEG_CALL(name) library.find(jpeg.name, "jpeg_" #name)
    // A field added to the struct needs a lookup here too, or it stays null while the table still
    // counts as complete.
    const bool found = SUMIRE_JPEG_CALL(std_error) && SUMIRE_JPEG_CALL(destroy) && SUMIRE_JPEG_CALL(CreateDecompress) &&
                       SUMIRE_JPEG_CALL(read_header) && SUMIRE_JPEG_CALL(calc_output_dimensions) &&
                       SUMIRE_JPEG_CALL(has_multiple_scans) && SUMIRE_JPEG_CALL(start_decompress) &&
                       SUMIRE_JPEG_CALL(read_scanlines) && SUMIRE_JPEG_CALL(finish_decompress) &&
                       SUMIRE_JPEG_CALL(resync_to_restart) && SUMIRE_JPEG_CALL(CreateCompress) &&
                       SUMIRE_JPEG_CALL(set_defaults) && SUMIRE_JPEG_CALL(set_quality) &&
                       SUMIRE_JPEG_CALL(start_compress) && SUMIRE_JPEG_CALL(write_scanlines) &&
                       SUMIRE_JPEG_CALL(finish_compress);
#undef SUMIRE_JPEG_CALL
    return found ? std::optional(jpeg) : std::nullopt;
}

} // namespace

const JpegLibrary* JpegLibrary::calls()
{
    // Initialised once, even with several threads calling; a failed load is kept as well and not
    // tried again.
    static const std::optional<JpegLibrary> loaded = load();
    return loaded ? &*loaded : nullptr;
}

} // namespace sumire
