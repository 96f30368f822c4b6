/*
 * Builds small content objects for other tests through the objects' own setters and loaders, and
 * hands each to the caller as sole owner.
 */
#include "support/Contents.h"

#include "storage/FileReader.h"
#include "support/Wav.h"

namespace sumire::test {

std::unique_ptr<Text> makeText(const std::string& text)
{
    auto result = std::make_unique<Text>();
    result->Set(text.c_str());
    return result;
}

std::unique_ptr<Supple> makeSupple(const std::string& url)
{
    auto result = std::make_unique<Supple>();
    result->Set(url.c_str());
    return result;
}

// The WAV goes through a real file because Load takes a reader. Reader and directory are gone on
// return, so the sound must not depend on the file afterwards.
std::unique_ptr<Sound> makeSound(std::uint32_t frames)
{
    TempDir dir;
    writeFile(dir.file("s.wav"), makeWav(WavFormat{}, frames));
    FileReader reader;
    reader.Open(dir.file("s.wav"));
    auto sound = std::make_unique<Sound>();
    sound->Load(Sound::kFormatWav, reader);
    return sound;
}

// The header must be set before CreateBitmap, and the rows are written only after it. With a width
// of 100 the first byte of a pixel runs from 0 to 252; the second follows y in the same way.
std::unique_ptr<Image> makeImage(std::int32_t width, std::int32_t height)
{
    auto image = std::make_unique<Image>();
    image->setHeader(BitmapInfo::create(width, height, 24, 0));
    image->CreateBitmap();
    for (std::int32_t y = 0; y < height; ++y) {
        std::uint8_t* row = image->row(y);
        for (std::int32_t x = 0; x < width; ++x) {
            row[3 * x] = static_cast<std::uint8_t>(x * 255 / width);
            row[3 * x + 1] = static_cast<std::uint8_t>(y * 255 / height);
            row[3 * x + 2] = 128;
        }
    }
    return image;
}

} // namespace sumire::test
