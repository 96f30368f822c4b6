#include "FuzzFile.h"
#include "content/Image.h"
#include "storage/FileReader.h"
#include "storage/MemoryWriter.h"

// A picture chosen by the user, read as BMP, PNG and JPEG in turn; whatever loads is saved in all three.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace sumire;
    fuzz::FuzzFile& scratch = fuzz::FuzzFile::instance();
    const std::string& path = scratch.fill(data, size);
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
