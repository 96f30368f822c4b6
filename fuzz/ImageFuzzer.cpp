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
// again as it is for the tool's listing and the text export, and only measured for the question list.
void readStored(std::span<const std::uint8_t> bytes)
{
    try {
        MemoryReader reader(bytes);
        Image image;
        image.LoadStored(Image::kFormatJpeg, reader);
        saveAs(image, Image::kFormatJpeg);
    } catch (const Error&) {
    }
    try {
        MemoryReader reader(bytes);
        Image image;
        image.LoadMeasured(Image::kFormatJpeg, reader);
    } catch (const Error&) {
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
