/*
 * Tests PNG loading and saving through Image against files made in memory. Builder functions
 * produce a PngSpec together with a rule for the colour of each pixel, makePng turns the spec into
 * bytes, and hasPixels compares the loaded picture with the rule. Palette files are expected to
 * stay 8-bit palettes unless they carry transparency; the other kinds load as 24-bit colour.
 * Damaged files are made by cutting or patching a good one with the chunk helpers, and each must
 * give its particular error and leave no picture behind.
 */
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
    // Works for depths 1, 2, 4 and 8, where an index never straddles two bytes.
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
            // PNG packs the leftmost pixel into the highest bits. With depth 2, pixel 1 starts at
            // bit 2 and is shifted by 8 - 2 - 2 = 4, so index 3 becomes 0x30. The row starts
            // zeroed because the pixels are OR-ed in.
            row[bit / 8] |= static_cast<std::uint8_t>(index << (8 - bitDepth - bit % 8));
        }
        spec.rows.push_back(row);
    }
    return spec;
}

// Matches palettePng only at depth 8, where there are 256 entries; smaller depths wrap sooner and
// need a rule of their own.
Rgb paletteColor(int x, int y)
{
    const int index = (x + 2 * y) % 256;
    return Rgb{static_cast<std::uint8_t>(index), static_cast<std::uint8_t>(255 - index), 99};
}

// PNG stores its numbers with the high byte first. The bytes are widened before shifting, since a
// byte of 0x80 or more shifted by 24 would not fit an int. The caller makes sure that four bytes
// exist at `at`.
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
    // `at` stands on a chunk's length field, first after the 8-byte signature. A chunk is 4 bytes
    // of length, 4 of type, the data and 4 of checksum, hence the step of 12 plus the length. IHDR
    // comes first, so its data is at 16.
    for (std::size_t at = 8; at + 8 <= png.size(); at += 12 + be32(png, at)) {
        if (std::equal(type, type + 4, png.begin() + at + 4)) {
            return at + 8;
        }
    }
    // Zero can stand for "not found" because chunk data never begins before offset 16.
    return 0;
}

// The file with the header's width and height replaced and its checksum made right again.
Bytes withSize(Bytes png, std::uint32_t width, std::uint32_t height)
{
    const std::size_t ihdr = chunkData(png, "IHDR");
    putBe32(png, ihdr, width);
    putBe32(png, ihdr + 4, height);
    // The checksum covers the type and the 13 data bytes, 17 in all, starting 4 before the data,
    // and is stored right behind them. It must be computed after both sizes are written; with a
    // stale one the file would be refused for its checksum and the size checks would go untested.
    putBe32(png, ihdr + 13, static_cast<std::uint32_t>(crc32(0, png.data() + ihdr - 4, 17)));
    return png;
}

} // namespace

TEST(PngTest, RgbLoadsInterlacedOrNot)
{
    for (bool interlaced : {false, true}) {
        Image image;
        ASSERT_EQ(loadError(image, Image::kFormatPng, makeRgbPng(13, 11, gradient, interlaced)), std::nullopt);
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
        ASSERT_EQ(loadError(image, Image::kFormatPng, makePng(palettePng(13, 11, 8, interlaced))), std::nullopt);
        EXPECT_TRUE(hasPixels(image, 13, 11, paletteColor)) << interlaced;
        EXPECT_EQ(image.bitCount(), 8);
        EXPECT_EQ(image.header().clrUsed(), 256u);
        // A 40-byte header followed by 256 entries of 4 bytes.
        EXPECT_EQ(image.header().size(), 40u + 1024);
    }
}

// A PNG of every colour type and bit depth that libpng writes, with the colour expected of each pixel once
// loaded: samples widened to 8 bits, 16 bits scaled down, and transparency composited onto white.
struct PngCase {
    std::string what;
    PngSpec spec;
    PixelFunction expected;
};

std::uint8_t over(std::uint8_t colour, std::uint8_t alpha)
{
    // Adding 127 rounds to the nearest value instead of down. Alpha 255 gives back the colour and
    // alpha 0 gives 255; colour 100 with alpha 51 gives (5100 + 52020 + 127) / 255 = 224.
    return static_cast<std::uint8_t>((colour * alpha + 255 * (255 - alpha) + 127) / 255);
}

// Samples of 8 bits that vary by pixel and channel, alpha among them, with 0 and 255 appearing.
std::uint8_t sample8(int x, int y, int channel)
{
    return static_cast<std::uint8_t>((x * 97 + y * 61 + channel * 53) % 256);
}

// Builds a 7 × 5 file of any type without a palette. The same `value` function fills the rows and
// feeds `expected`, so the two cannot drift apart. Five rows and more than four columns are enough
// for all seven interlace passes to hold pixels.
PngCase plainCase(int colorType, int depth, bool interlaced = false)
{
    const int channels = ((colorType & PNG_COLOR_MASK_COLOR) ? 3 : 1) + ((colorType & PNG_COLOR_MASK_ALPHA) ? 1 : 0);
    const bool alpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0;
    const bool grey = (colorType & PNG_COLOR_MASK_COLOR) == 0;
    // Depth 16 also gets 255, because its samples are 8-bit values written twice.
    const int maxValue = (1 << std::min(depth, 8)) - 1;
    PngCase c{std::to_string(depth) + "-bit type " + std::to_string(colorType) + (interlaced ? " interlaced" : ""),
              PngSpec{.width = 7, .height = 5, .bitDepth = depth, .colorType = colorType, .interlaced = interlaced},
              {}};
    // Low depths hold grey levels 0..maxValue, which load as level * 255 / maxValue.
    const auto value = [=](int x, int y, int channel) {
        return depth < 8 ? (x + 3 * y + channel) % (maxValue + 1) : sample8(x, y, channel);
    };
    for (int y = 0; y < 5; ++y) {
        Bytes row((7 * channels * depth + 7) / 8, 0);
        for (int x = 0; x < 7; ++x) {
            for (int ch = 0; ch < channels; ++ch) {
                const int v = value(x, y, ch);
                // Samples are counted across channels: in 8-bit RGBA, channel 2 of pixel 1 is
                // sample 6 and starts at bit 48, which is byte 6.
                const int bit = (x * channels + ch) * depth;
                if (depth == 16) {
                    // v * 257 scales back to v exactly.
                    row[bit / 8] = static_cast<std::uint8_t>(v);
                    row[bit / 8 + 1] = static_cast<std::uint8_t>(v);
                } else {
                    row[bit / 8] |= static_cast<std::uint8_t>(v << (8 - depth - bit % 8));
                }
            }
        }
        c.spec.rows.push_back(row);
    }
    // Captures by copy, since the function is called long after plainCase has returned.
    c.expected = [=](int x, int y) {
        // The division is exact for each depth: 255 is a multiple of 1, 3 and 15, so level 1 at
        // depth 2 becomes 85 and at depth 4 becomes 17.
        const auto level = [&](int ch) { return static_cast<std::uint8_t>(value(x, y, ch) * 255 / maxValue); };
        Rgb colour = grey ? Rgb{level(0), level(0), level(0)} : Rgb{level(0), level(1), level(2)};
        if (alpha) {
            // Alpha is the last channel, number 1 for grey and 3 for RGB.
            const std::uint8_t a = level(channels - 1);
            colour = Rgb{over(colour.red, a), over(colour.green, a), over(colour.blue, a)};
        }
        return colour;
    };
    return c;
}

// Eight entries whose alpha climbs from 0 to 255 in steps of 255 / 7 rounded down, so index 0 must
// come out white, index 7 unchanged and index 3, with alpha 109, as a blend. An 8-bit palette
// cannot be assumed here: the caller expects 24 bits for this case.
PngCase transparentPaletteCase()
{
    const auto entry = [](int i) {
        return Rgb{static_cast<std::uint8_t>(i * 30), static_cast<std::uint8_t>(255 - i * 30), 99};
    };
    PngCase c{"palette with transparency",
              PngSpec{.width = 7, .height = 5, .bitDepth = 8, .colorType = PNG_COLOR_TYPE_PALETTE}, [=](int x, int y) {
                  const int index = (x + 2 * y) % 8;
                  const Rgb colour = entry(index);
                  const auto a = static_cast<std::uint8_t>(index * 255 / 7);
                  return Rgb{over(colour.red, a), over(colour.green, a), over(colour.blue, a)};
              }};
    for (int i = 0; i < 8; ++i) {
        c.spec.palette.push_back(entry(i));
        c.spec.paletteAlpha.push_back(static_cast<std::uint8_t>(i * 255 / 7));
    }
    for (int y = 0; y < 5; ++y) {
        Bytes row(7);
        for (int x = 0; x < 7; ++x) {
            row[x] = static_cast<std::uint8_t>((x + 2 * y) % 8);
        }
        c.spec.rows.push_back(row);
    }
    return c;
}

PngCase transparentGreyCase()
{
    PngCase c = plainCase(PNG_COLOR_TYPE_GRAY, 8);
    c.what = "grey with one transparent level";
    c.spec.transparentColor = Rgb{sample8(2, 1, 0), 0, 0};
    c.expected = [](int x, int y) {
        const std::uint8_t v = sample8(x, y, 0);
        return v == sample8(2, 1, 0) ? Rgb{255, 255, 255} : Rgb{v, v, v};
    };
    return c;
}

TEST(PngTest, EveryColourTypeAndDepthLoadsWithTransparencyOverWhite)
{
    std::vector<PngCase> cases;
    for (const int depth : {1, 2, 4, 8, 16}) {
        cases.push_back(plainCase(PNG_COLOR_TYPE_GRAY, depth));
    }
    // PNG allows these types only at 8 and 16 bits per sample; the lower depths exist for grey and
    // palette pictures alone.
    for (const int type : {PNG_COLOR_TYPE_GRAY_ALPHA, PNG_COLOR_TYPE_RGB, PNG_COLOR_TYPE_RGB_ALPHA}) {
        for (const int depth : {8, 16}) {
            cases.push_back(plainCase(type, depth));
        }
    }
    cases.push_back(plainCase(PNG_COLOR_TYPE_RGB_ALPHA, 8, true));
    cases.push_back(plainCase(PNG_COLOR_TYPE_GRAY, 2, true));
    cases.push_back(transparentPaletteCase());
    cases.push_back(transparentGreyCase());
    for (const PngCase& c : cases) {
        Image image;
        ASSERT_EQ(loadError(image, Image::kFormatPng, makePng(c.spec)), std::nullopt) << c.what;
        EXPECT_EQ(image.bitCount(), 24) << c.what;
        EXPECT_TRUE(hasPixels(image, 7, 5, c.expected)) << c.what;
    }
}

TEST(PngTest, PalettesOfEveryDepthStayPalettes)
{
    for (const int depth : {1, 2, 4, 8}) {
        for (const bool interlaced : {false, true}) {
            Image image;
            ASSERT_EQ(loadError(image, Image::kFormatPng, makePng(palettePng(7, 5, depth, interlaced))), std::nullopt)
                << depth;
            // Indices of 1, 2 and 4 bits are unpacked to a byte each, yet the colour count stays
            // that of the file, for example 16 at depth 4.
            EXPECT_EQ(image.bitCount(), 8);
            EXPECT_EQ(image.header().clrUsed(), 1u << depth);
            EXPECT_TRUE(hasPixels(image, 7, 5, [&](int x, int y) {
                const int index = (x + 2 * y) % (1 << depth);
                return Rgb{static_cast<std::uint8_t>(index), static_cast<std::uint8_t>(255 - index), 99};
            })) << depth;
        }
    }
}

TEST(PngTest, DamagedFilesAreRefused)
{
    const Bytes good = makeRgbPng(16, 16, gradient);
    const std::size_t ihdr = chunkData(good, "IHDR");
    const std::size_t idat = chunkData(good, "IDAT");
    // chunkData returns 0 if it finds nothing, and the cases below would then damage the signature
    // instead of the pixels.
    ASSERT_GT(idat, 0u);
    const auto withByte = [&](std::size_t at, std::uint8_t value) {
        Bytes file = good;
        file[at] = value;
        return file;
    };
    const auto cut = [&](std::size_t size) { return Bytes(good.begin(), good.begin() + size); };
    // Files that end too early, or are no PNG at all, give BadData; damage or sizes that libpng
    // itself rejects give LoadFailed; sizes within its limit of 1000000 per side but needing too
    // much memory give TooLarge. 100000 by 100000 pixels of 3 bytes is 30 GB. The end chunk is 12
    // bytes because it has no data, and idat + 2 is the first byte after the zlib header.
    const struct {
        const char* what;
        Bytes file;
        Image::Code code;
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
        {"more pixel memory than any picture", withSize(good, 1000000, 1000000), Image::TooLarge},
        {"100000 by 100000", withSize(good, 100000, 100000), Image::TooLarge},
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
    ASSERT_EQ(loadError(rgb, Image::kFormatBmp, makeBmp24(9, 7, gradient, true)), std::nullopt);
    Image again;
    ASSERT_EQ(loadError(again, Image::kFormatPng, saved(rgb, Image::kFormatPng)), std::nullopt);
    EXPECT_TRUE(hasPixels(again, 9, 7, gradient));
    EXPECT_EQ(again.bitCount(), 24);

    Image palette;
    ASSERT_EQ(loadError(palette, Image::kFormatPng, makePng(palettePng(13, 11, 8))), std::nullopt);
    // `again` still holds the 24-bit picture, so this also checks that a load replaces the earlier
    // contents, bit count and palette included.
    ASSERT_EQ(loadError(again, Image::kFormatPng, saved(palette, Image::kFormatPng)), std::nullopt);
    EXPECT_TRUE(hasPixels(again, 13, 11, paletteColor));
    EXPECT_EQ(again.bitCount(), 8);
}

// libpng refuses to write a picture wider than its limit of a million pixels: its fatal error arrives as SaveFailed.
TEST(PngTest, ALibraryFailureWhileWritingGivesSaveFailed)
{
    Image image;
    // The picture comes from a BMP because a PNG this wide would already be refused on loading.
    ASSERT_EQ(loadError(image, Image::kFormatBmp, makeWideBmp24(1000001)), std::nullopt);
    BytesWriter writer;
    EXPECT_EQ(saveError(image, Image::kFormatPng, writer), Image::SaveFailed);
    // A failed save must leave the picture in memory as it was loaded.
    EXPECT_TRUE(image.hasImage());
}
