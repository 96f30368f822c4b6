#include "FuzzFile.h"
#include "content/Image.h"
#include "storage/FileReader.h"
#include "storage/MemoryReader.h"
#include "storage/MemoryWriter.h"

#include <span>

namespace {

using namespace sumire;

void saveAs(const Image& image, std::int32_t format)
{
    try {
        MemoryWriter writer;
        writer.Open(8192);
        image.Save(format, writer);
    } catch (const Error&) {
    }
}

// A book's stored JPEG as the book reads it from the segment's bytes without decoding: kept and written out
// again as it is for the tool's listing and the text export, and only measured for the question list. The
// measure passes the tables over that the stored load checks, so it accepts at least what that accepts,
// with the same size.
void readStored(std::span<const std::uint8_t> bytes)
{
    Image stored;
    try {
        MemoryReader reader(bytes);
        stored.LoadStored(Image::kFormatJpeg, reader);
        saveAs(stored, Image::kFormatJpeg);
    } catch (const Error&) {
    }
    Image measured;
    try {
        MemoryReader reader(bytes);
        measured.LoadMeasured(Image::kFormatJpeg, reader);
    } catch (const Error&) {
    }
    if (stored.hasImage() &&
        (!measured.hasImage() || measured.width() != stored.width() || measured.height() != stored.height())) {
        __builtin_trap();
    }
}

} // namespace

// A picture chosen by the user, read from its file as BMP, PNG and JPEG in turn; whatever loads is saved in
// all three. The same bytes are also read as a book's stored JPEG.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    readStored(std::span<const std::uint8_t>(data, size));
    FileReader reader;
    reader.Open(fuzz::FuzzFile::instance().fill(data, size));
    for (std::int32_t format : {Image::kFormatBmp, Image::kFormatPng, Image::kFormatJpeg}) {
        Image image;
        try {
            reader.Seek(0);
            image.Load(format, reader);
        } catch (const Error&) {
            continue;
        }
        for (std::int32_t to : {Image::kFormatBmp, Image::kFormatPng, Image::kFormatJpeg}) {
            saveAs(image, to);
        }
    }
    return 0;
}
