#include "FuzzFile.h"
#include "content/Image.h"
#include "storage/FileReader.h"
#include "storage/MemoryWriter.h"

namespace {

// A book's stored JPEG measured without decoding, as the tool's listing and the text export read it, and
// written out again as it is.
void measureStored(const std::string& path)
{
    using namespace sumire;
    try {
        FileReader reader;
        reader.Open(path);
        Image image;
        image.LoadStored(Image::kFormatJpeg, reader);
        MemoryWriter writer;
        writer.Open(8192);
        image.Save(Image::kFormatJpeg, writer);
    } catch (const Error&) {
    }
}

} // namespace

// A picture chosen by the user, read as BMP, PNG and JPEG in turn; whatever loads is saved in all three.
// The same bytes are also measured as a stored JPEG.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace sumire;
    fuzz::FuzzFile& scratch = fuzz::FuzzFile::instance();
    const std::string& path = scratch.fill(data, size);
    measureStored(path);
    for (std::int32_t format : {Image::kFormatBmp, Image::kFormatPng, Image::kFormatJpeg}) {
        Image image;
        try {
            FileReader reader;
            reader.Open(path);
            image.Load(format, reader);
        } catch (const Error&) {
            continue;
        }
        for (std::int32_t to : {Image::kFormatBmp, Image::kFormatPng, Image::kFormatJpeg}) {
            try {
                MemoryWriter writer;
                writer.Open(8192);
                image.Save(to, writer);
            } catch (const Error&) {
            }
        }
    }
    return 0;
}
