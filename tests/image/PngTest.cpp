#include "ImageFixtures.h"

#include "content/Image.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

using namespace sumire;
using namespace sumire::test;

namespace {

// A palette PNG of `bitDepth` whose pixel (x, y) has index (x + 2y) % entries, rows packed.
PngSpec palettePng(int width, int height, int bitDepth, bool interlaced = false)
{
    const int entries = 1 << std::min(bitDepth, 8);
    PngSpec spec{.width = width,
                 .height = height,
                 .bitDepth = bitDepth,
                 .colorType = PNG_COLOR_TYPE_PALETTE,
                 .interlaced = interlaced};
    for (int i = 0; i < entries; ++i) {
        spec.palette.push_back(Rgb{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i), 99});
    }
    for (int y = 0; y < height; ++y) {
        Bytes row((width * bitDepth + 7) / 8, 0);
        for (int x = 0; x < width; ++x) {
            const int index = (x + 2 * y) % entries;
            const int bit = x * bitDepth;
            row[bit / 8] |= static_cast<std::uint8_t>(index << (8 - bitDepth - bit % 8));
        }
        spec.rows.push_back(row);
    }
    return spec;
}

Rgb paletteColor(int x, int y)
{
    const int index = (x + 2 * y) % 256;
    return Rgb{static_cast<std::uint8_t>(index), static_cast<std::uint8_t>(255 - index), 99};
}

// Rows of `bytesPerPixel` bytes per pixel, all zero: enough for the colour types that must be refused.
PngSpec plainPng(int colorType, int bitDepth, int bytesPerPixel)
{
    PngSpec spec{.width = 3, .height = 2, .bitDepth = bitDepth, .colorType = colorType};
    spec.rows.assign(2, Bytes(3 * bytesPerPixel, 0));
    return spec;
}

std::uint32_t be32(const Bytes& bytes, std::size_t at)
{
    return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 | std::uint32_t{bytes[at + 2]} << 8 |
           bytes[at + 3];
}

void putBe32(Bytes& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
    }
}

// The offset of the first byte of chunk `type`'s data.
std::size_t chunkData(const Bytes& png, const char* type)
{
    for (std::size_t at = 8; at + 8 <= png.size(); at += 12 + be32(png, at)) {
        if (std::equal(type, type + 4, png.begin() + at + 4)) {
            return at + 8;
        }
    }
    return 0;
}

// The file with the header's width and height replaced and its checksum made right again.
Bytes withSize(Bytes png, std::uint32_t width, std::uint32_t height)
{
    const std::size_t ihdr = chunkData(png, "IHDR");
    putBe32(png, ihdr, width);
    putBe32(png, ihdr + 4, height);
    putBe32(png, ihdr + 13, static_cast<std::uint32_t>(crc32(0, png.data() + ihdr - 4, 17)));
    return png;
}

} // namespace

TEST(PngTest, RgbLoadsInterlacedOrNot)
{
    for (bool interlaced : {false, true}) {
        Image image;
        ASSERT_EQ(loadError(image, Image::kFormatPng, makeRgbPng(13, 11, gradient, interlaced)), -1);
        EXPECT_TRUE(hasPixels(image, 13, 11, gradient)) << interlaced;
        EXPECT_EQ(image.bitCount(), 24);
        EXPECT_EQ(image.header().size(), 40u);
        EXPECT_EQ(image.header().clrUsed(), 0u);
    }
}

TEST(PngTest, EightBitPaletteLoadsInterlacedOrNot)
{
    for (bool interlaced : {false, true}) {
        Image image;
        ASSERT_EQ(loadError(image, Image::kFormatPng, makePng(palettePng(13, 11, 8, interlaced))), -1);
        EXPECT_TRUE(hasPixels(image, 13, 11, paletteColor)) << interlaced;
        EXPECT_EQ(image.bitCount(), 8);
        EXPECT_EQ(image.header().clrUsed(), 256u);
        EXPECT_EQ(image.header().size(), 40u + 1024);
    }
}

TEST(PngTest, DepthsAndColourTypesTheImageCannotHoldAreRefusedWithFive)
{
    const struct {
        const char* what;
        PngSpec spec;
    } cases[] = {
        {"1-bit palette", palettePng(5, 3, 1)},
        {"2-bit palette", palettePng(5, 3, 2)},
        {"4-bit palette", palettePng(5, 3, 4)},
        {"16-bit RGB", plainPng(PNG_COLOR_TYPE_RGB, 16, 6)},
        {"grey", plainPng(PNG_COLOR_TYPE_GRAY, 8, 1)},
        {"grey with alpha", plainPng(PNG_COLOR_TYPE_GRAY_ALPHA, 8, 2)},
        {"RGBA", plainPng(PNG_COLOR_TYPE_RGB_ALPHA, 8, 4)},
    };
    for (const auto& c : cases) {
        Image image;
        EXPECT_EQ(loadError(image, Image::kFormatPng, makePng(c.spec)), Image::Unsupported) << c.what;
        EXPECT_FALSE(image.hasImage());
    }
}

TEST(PngTest, DamagedFilesAreRefused)
{
    const Bytes good = makeRgbPng(16, 16, gradient);
    const std::size_t ihdr = chunkData(good, "IHDR");
    const std::size_t idat = chunkData(good, "IDAT");
    ASSERT_GT(idat, 0u);
    const auto withByte = [&](std::size_t at, std::uint8_t value) {
        Bytes file = good;
        file[at] = value;
        return file;
    };
    const auto cut = [&](std::size_t size) { return Bytes(good.begin(), good.begin() + size); };
    const struct {
        const char* what;
        Bytes file;
        int code;
    } cases[] = {
        {"a BMP", makeBmp24(2, 2, gradient, false), Image::BadData},
        {"three bytes", cut(3), Image::BadData},
        {"signature only", cut(8), Image::BadData},
        {"cut in the header", cut(ihdr + 6), Image::BadData},
        {"cut in the pixels", cut(idat + 20), Image::BadData},
        {"without its end chunk", cut(good.size() - 12), Image::BadData},
        {"bad header CRC", withByte(ihdr + 13, good[ihdr + 13] ^ 1), Image::LoadFailed},
        {"damaged pixel data", withByte(idat + 2, good[idat + 2] ^ 0xFF), Image::LoadFailed},
        {"wider than the library allows", withSize(good, 1000001, 16), Image::LoadFailed},
        {"width 2^31 - 1", withSize(good, 0x7FFFFFFF, 16), Image::LoadFailed},
        {"more pixel memory than any picture", withSize(good, 1000000, 1000000), Image::LoadFailed},
        {"rows wider than the data", withSize(good, 4000, 16), Image::LoadFailed},
    };
    for (const auto& c : cases) {
        Image image;
        EXPECT_EQ(loadError(image, Image::kFormatPng, c.file), c.code) << c.what;
        EXPECT_FALSE(image.hasImage()) << c.what;
    }
}

TEST(PngTest, RgbAndPaletteRoundTripLosslessly)
{
    Image rgb;
    ASSERT_EQ(loadError(rgb, Image::kFormatBmp, makeBmp24(9, 7, gradient, true)), -1);
    Image again;
    ASSERT_EQ(loadError(again, Image::kFormatPng, saved(rgb, Image::kFormatPng)), -1);
    EXPECT_TRUE(hasPixels(again, 9, 7, gradient));
    EXPECT_EQ(again.bitCount(), 24);

    Image palette;
    ASSERT_EQ(loadError(palette, Image::kFormatPng, makePng(palettePng(13, 11, 8))), -1);
    ASSERT_EQ(loadError(again, Image::kFormatPng, saved(palette, Image::kFormatPng)), -1);
    EXPECT_TRUE(hasPixels(again, 13, 11, paletteColor));
    EXPECT_EQ(again.bitCount(), 8);
}

// libpng refuses to write a picture wider than its limit of a million pixels: its fatal error arrives as 7.
TEST(PngTest, ALibraryFailureWhileWritingGivesSeven)
{
    Image image;
    ASSERT_EQ(loadError(image, Image::kFormatBmp, makeWideBmp24(1000001)), -1);
    BytesWriter writer;
    EXPECT_EQ(saveError(image, Image::kFormatPng, writer), Image::SaveFailed);
    EXPECT_TRUE(image.hasImage());
}
