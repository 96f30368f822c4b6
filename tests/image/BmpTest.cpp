/*
 * Exercises BMP loading and saving of Image with files built in memory, and once with a file on
 * disk. The local builders turn a pixel formula into stored rows, makeBmp or makeBmp24 makes the
 * file bytes, and the loaded picture is compared with the same formula through hasPixels. Some
 * tests then save the picture and check header fields or whole files. The rest patch or cut a good
 * file at fixed header offsets and expect a particular error code. The tests share constants and
 * builders but no changing state, so their order is free.
 */
#include "ImageFixtures.h"

#include "content/Image.h"
#include "storage/FileReader.h"

#include <gtest/gtest.h>

using namespace sumire;
using namespace sumire::test;

namespace {

// Red and blue are separate entries, so swapped channels would turn index 0 into index 2 and fail
// the pixel comparison.
const std::vector<Rgb> kFourColors = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {10, 20, 30}};

// An 8-bit BMP of width 5 whose pixel (x, y) has index (x + y) % 4, rows in file order.
BmpSpec eightBit(int height, std::uint32_t clrUsed, std::vector<Rgb> palette)
{
    BmpSpec spec{.width = 5, .height = height, .bitCount = 8, .clrUsed = clrUsed, .palette = std::move(palette)};
    const int rows = std::abs(height);
    for (int i = 0; i < rows; ++i) {
        // `i` counts rows as stored and `y` as seen from the top: with height 3 the first stored
        // row is y = 2, with height -3 it is y = 0.
        const int y = height < 0 ? i : rows - 1 - i;
        // Five one-byte pixels are padded to 8, because BMP rows take a multiple of 4 bytes; the
        // three padding bytes stay zero.
        Bytes row(8, 0);
        for (int x = 0; x < 5; ++x) {
            row[x] = static_cast<std::uint8_t>((x + y) % 4);
        }
        spec.rows.push_back(row);
    }
    return spec;
}

// A 1- or 4-bit BMP of width 9 whose pixel (x, y) has index (x + y) % 4 (of 2 for 1 bit); `clrUsed` 0
// means the full palette.
BmpSpec packed(std::uint16_t bits, int height, std::uint32_t clrUsed)
{
    // Only 2 or 4 colours are put in the palette, so a 4-bit caller passes `clrUsed` 4; for 1 bit,
    // two colours are already the full palette and 0 fits.
    const int colours = bits == 1 ? 2 : 4;
    BmpSpec spec{.width = 9, .height = height, .bitCount = bits, .clrUsed = clrUsed};
    spec.palette.assign(kFourColors.begin(), kFourColors.begin() + colours);
    const int rows = std::abs(height);
    for (int i = 0; i < rows; ++i) {
        const int y = height < 0 ? i : rows - 1 - i;
        // Rounds the row's bits up to whole 32-bit units: 9 bits give 4 bytes, 36 bits give 8.
        Bytes row((9 * bits + 31) / 32 * 4, 0);
        for (int x = 0; x < 9; ++x) {
            const int bit = x * bits;
            // The leftmost pixel takes the highest bits of its byte. At 4 bits, x = 0 is shifted
            // by 4 and x = 1 by 0; at 1 bit, x = 8 begins byte 1 with a shift of 7. The OR keeps
            // the pixels already packed there.
            row[bit / 8] |= static_cast<std::uint8_t>(((x + y) % colours) << (8 - bits - bit % 8));
        }
        spec.rows.push_back(row);
    }
    return spec;
}

Rgb fourColors(int x, int y)
{
    return kFourColors[(x + y) % 4];
}

} // namespace

TEST(BmpTest, TwentyFourBitBottomUpAndTopDownLoadUpright)
{
    for (bool topDown : {false, true}) {
        Image image;
        ASSERT_EQ(loadError(image, Image::kFormatBmp, makeBmp24(7, 5, gradient, topDown)), std::nullopt);
        EXPECT_TRUE(hasPixels(image, 7, 5, gradient)) << topDown;
        EXPECT_EQ(image.bitCount(), 24);
        // Seven pixels of 3 bytes make 21, rounded up to 24.
        EXPECT_EQ(image.stride(), 24u);
        // The height is positive for the top-down file too: the row order is settled while loading
        // and the sign is not kept.
        EXPECT_EQ(image.header().height(), 5);
    }
}

TEST(BmpTest, EightBitBottomUpAndTopDownLoadWithTheirPalette)
{
    for (int height : {3, -3}) {
        Image image;
        ASSERT_EQ(loadError(image, Image::kFormatBmp, makeBmp(eightBit(height, 4, kFourColors))), std::nullopt);
        EXPECT_TRUE(hasPixels(image, 5, 3, fourColors)) << height;
        EXPECT_EQ(image.bitCount(), 8);
        EXPECT_EQ(image.header().paletteEntries(), 4u);
        EXPECT_EQ(image.header().clrUsed(), 4u);
    }
}

TEST(BmpTest, TopDownSavesAsBottomUpWithOffset54)
{
    Image image;
    ASSERT_EQ(loadError(image, Image::kFormatBmp, makeBmp24(7, 5, gradient, true)), std::nullopt);
    const Bytes file = saved(image, Image::kFormatBmp);
    // Offset 10 holds the start of the pixels, 14 bytes of file header plus 40 of information
    // header; offset 2 holds the file size and offset 22 the height, read as signed so that a kept
    // -5 would show.
    EXPECT_EQ(le32(file, 10), 54u);
    EXPECT_EQ(le32(file, 2), 54u + 5 * 24);
    EXPECT_EQ(file.size(), 54u + 5 * 24);
    EXPECT_EQ(static_cast<std::int32_t>(le32(file, 22)), 5);
    EXPECT_EQ(file, makeBmp24(7, 5, gradient, false)) << "the same bytes as a bottom-up file of the picture";
}

TEST(BmpTest, ClrUsedZeroMeansAFullPaletteAndSavesWithOffset54Plus1024)
{
    std::vector<Rgb> palette(256);
    for (int i = 0; i < 256; ++i) {
        palette[i] = Rgb{static_cast<std::uint8_t>(i), 1, 2};
    }
    // The pixels use indexes 0 to 3 only, so these four entries let fourColors describe the
    // picture while the others just fill the palette.
    palette[0] = kFourColors[0];
    palette[1] = kFourColors[1];
    palette[2] = kFourColors[2];
    palette[3] = kFourColors[3];
    Image image;
    ASSERT_EQ(loadError(image, Image::kFormatBmp, makeBmp(eightBit(3, 0, palette))), std::nullopt);
    EXPECT_EQ(image.header().paletteEntries(), 256u);
    EXPECT_EQ(image.header().clrUsed(), 256u);
    EXPECT_TRUE(hasPixels(image, 5, 3, fourColors));

    const Bytes file = saved(image, Image::kFormatBmp);
    // 256 palette entries of 4 bytes each lie between the headers and the pixels.
    EXPECT_EQ(le32(file, 10), 54u + 1024);
    Image again;
    ASSERT_EQ(loadError(again, Image::kFormatBmp, file), std::nullopt);
    EXPECT_TRUE(hasPixels(again, 5, 3, fourColors));
}

// Newer files carry a longer information header; the palette follows it, and the copy we keep is 40 bytes.
TEST(BmpTest, APaletteAfterALongerHeaderIsFound)
{
    Bytes file = makeBmp(eightBit(3, 4, kFourColors));
    const Bytes extra(68, 0);
    // The extra bytes go in at 54, right after the 40-byte header and before the palette. The
    // header size at 14 becomes 108, and the pixel offset at 10 must grow by the same 68 or it
    // would point short of the moved pixels.
    file.insert(file.begin() + 54, extra.begin(), extra.end());
    putLe32(file, 14, 40 + 68);
    putLe32(file, 10, le32(file, 10) + 68);
    Image image;
    ASSERT_EQ(loadError(image, Image::kFormatBmp, file), std::nullopt);
    EXPECT_TRUE(hasPixels(image, 5, 3, fourColors));
    EXPECT_EQ(le32(saved(image, Image::kFormatBmp), 14), 40u);
}

TEST(BmpTest, OneAndFourBitPicturesLoadAsPalettePictures)
{
    for (const std::uint16_t bits : {1, 4}) {
        for (const int height : {3, -3}) {
            // 4 bits with only the 4 colours used given: the palette is made whole, the rest black.
            const std::uint32_t clrUsed = bits == 1 ? 0 : 4;
            Image image;
            ASSERT_EQ(loadError(image, Image::kFormatBmp, makeBmp(packed(bits, height, clrUsed))), std::nullopt)
                << bits;
            // Packed pixels are widened to one byte each, while the palette keeps the size of the
            // source depth: 2 entries for 1 bit, 16 for 4 bits.
            EXPECT_EQ(image.bitCount(), 8);
            EXPECT_EQ(image.header().clrUsed(), 1u << bits);
            const int colours = bits == 1 ? 2 : 4;
            EXPECT_TRUE(hasPixels(image, 9, 3, [&](int x, int y) { return kFourColors[(x + y) % colours]; }))
                << bits << " " << height;
        }
    }
}

TEST(BmpTest, BrokenFilesAreRefused)
{
    const Bytes good = makeBmp24(4, 3, gradient, false);
    // Overwrites four bytes, even where the field has two: the value for "not BM" also clears the
    // low half of the file size behind the signature.
    const auto changed = [&](std::size_t at, std::uint32_t value) {
        Bytes file = good;
        putLe32(file, at, value);
        return file;
    };
    const auto cut = [&](std::size_t size) { return Bytes(good.begin(), good.begin() + size); };
    const auto eightBitWith = [](std::uint32_t clrUsed) { return makeBmp(eightBit(3, clrUsed, kFourColors)); };
    const Bytes eightBitFile = eightBitWith(4);
    const Bytes topDownFile = makeBmp24(4, 3, gradient, true);
    // Nine 1-bit pixels fill two bytes of a 4-byte row, so the byte cut from this file below is
    // only padding, and its absence is still refused.
    const Bytes oneBitFile = makeBmp(packed(1, 3, 2));
    BmpSpec sixteen{.width = 2, .height = 2, .bitCount = 16, .rows = {Bytes(4), Bytes(4)}};
    BmpSpec thirtyTwo{.width = 2, .height = 2, .bitCount = 32, .rows = {Bytes(8), Bytes(8)}};
    BmpSpec rle{.width = 2,
                .height = 2,
                .bitCount = 8,
                .compression = 1,
                .clrUsed = 4,
                .palette = kFourColors,
                .rows = {Bytes(4)}};

    // A zero or negative width and a zero height give LoadFailed, whereas sizes too big for the
    // data give BadData. For the overflow case, 0x60000000 pixels of 3 bytes are 0x120000000,
    // which in 32 bits would wrap to 0x20000000.
    const struct {
        const char* what;
        Bytes file;
        Image::Code code;
    } cases[] = {
        {"empty", {}, Image::BadData},
        {"short file header", cut(13), Image::BadData},
        {"not BM", changed(0, 0x4D41), Image::BadData},
        {"short information header", cut(53), Image::BadData},
        {"run-length encoded", makeBmp(rle), Image::Unsupported},
        {"16 bits", makeBmp(sixteen), Image::Unsupported},
        {"32 bits", makeBmp(thirtyTwo), Image::Unsupported},
        {"2 bits", changed(28, 2), Image::Unsupported},
        {"1-bit pixels cut short", Bytes(oneBitFile.begin(), oneBitFile.end() - 1), Image::BadData},
        {"short palette", Bytes(eightBitFile.begin(), eightBitFile.begin() + 60), Image::BadData},
        {"palette of 257", eightBitWith(257), Image::BadData},
        {"palette of 2^32 - 1", eightBitWith(0xFFFFFFFF), Image::BadData},
        {"pixel offset beyond the end", changed(10, 0x7FFFFFF0), Image::BadData},
        {"pixel offset near 2^32", changed(10, 0xFFFFFFF0), Image::BadData},
        {"pixels cut short", cut(good.size() - 1), Image::BadData},
        {"top-down pixels cut short", Bytes(topDownFile.begin(), topDownFile.end() - 1), Image::BadData},
        {"height -2^31", changed(22, 0x80000000), Image::BadData},
        {"width 0", changed(18, 0), Image::LoadFailed},
        {"negative width", changed(18, 0xFFFFFFFE), Image::LoadFailed},
        {"height 0", changed(22, 0), Image::LoadFailed},
        {"width 2^31 - 1", changed(18, 0x7FFFFFFF), Image::BadData},
        {"a stride that overflows 32 bits", changed(18, 0x60000000), Image::BadData},
    };
    for (const auto& c : cases) {
        Image image;
        EXPECT_EQ(loadError(image, Image::kFormatBmp, c.file), c.code) << c.what;
        EXPECT_FALSE(image.hasImage()) << c.what;
    }
}

// A header announcing more pixel memory than any picture needs is refused before it is allocated, even
// when the file really holds that many bytes.
TEST(BmpTest, PixelMemoryBeyondTheLimitIsRefusedAsTooLarge)
{
    Bytes file = makeBmp24(1, 1, gradient, false);
    const std::uint32_t width = 1 << 16;
    // The row of 65536 * 3 bytes is a multiple of 4 and needs no padding, so dividing the limit by
    // it and adding one gives the first height that goes over.
    const std::uint32_t height = static_cast<std::uint32_t>(Image::kMaxPixelBytes / (3 * width)) + 1;
    putLe32(file, 18, width);
    putLe32(file, 22, height);
    BytesReader reader(file);
    // The real data is a single pixel. Without the claimed length, the header could be refused for
    // missing data, as the oversized widths above are, and the limit would go untested.
    reader.claimLength(0xFFFFFFFF);
    Image image;
    try {
        image.Load(Image::kFormatBmp, reader);
        FAIL() << "loaded";
    } catch (const Image::Error& error) {
        EXPECT_EQ(error.kind(), Image::TooLarge);
    }
    EXPECT_FALSE(image.hasImage());
}

TEST(BmpTest, AFileReaderPastTheEndGivesBadData)
{
    TempDir dir;
    Bytes file = makeBmp24(4, 3, gradient, false);
    // The file is 90 bytes long, so the pixels are said to start at 190. The reader's failure
    // there must reach the caller as an Image::Error, since another exception type would not be
    // caught below.
    putLe32(file, 10, static_cast<std::uint32_t>(file.size()) + 100);
    writeFile(dir.file("a.bmp"), file);
    FileReader reader;
    reader.Open(dir.file("a.bmp"));
    Image image;
    try {
        image.Load(Image::kFormatBmp, reader);
        FAIL() << "loaded";
    } catch (const Image::Error& error) {
        EXPECT_EQ(error.kind(), Image::BadData);
    }
}

TEST(BmpTest, EightAndTwentyFourBitsRoundTripThroughBmp)
{
    // Both files are already in the form that saving produces, bottom-up and with the palette
    // count written out, so whole files can be compared. Both widths need row padding (5 to 8
    // bytes, 27 to 28), which puts the padding bytes under the comparison too.
    for (const Bytes& file : {makeBmp(eightBit(3, 4, kFourColors)), makeBmp24(9, 4, gradient, false)}) {
        Image image;
        ASSERT_EQ(loadError(image, Image::kFormatBmp, file), std::nullopt);
        EXPECT_EQ(saved(image, Image::kFormatBmp), file);
    }
}
