#include "ImageFixtures.h"

#include "content/Image.h"

#include <gtest/gtest.h>

using namespace sumire;
using namespace sumire::test;

namespace {

// Colours that change slowly survive JPEG's loss and its halved colour resolution nearly unchanged, and
// still differ from one row and one column to the next, so a flipped or mirrored picture shows.
Rgb smooth(int x, int y)
{
    return Rgb{static_cast<std::uint8_t>(30 + 5 * x), static_cast<std::uint8_t>(40 + 6 * y),
               static_cast<std::uint8_t>(200 - 2 * x - 3 * y)};
}

Rgb greyBlocks(int x, int y)
{
    const auto level = static_cast<std::uint8_t>(40 + 50 * ((x / 8 + y / 8) % 4));
    return Rgb{level, level, level};
}

constexpr int kTolerance = 12;

// Loads `bytes` as a stored JPEG; returns the Image::Error code, or none when it loads.
std::optional<Image::Code> storedLoadError(Image& image, const Bytes& bytes)
{
    BytesReader reader(bytes);
    try {
        image.LoadStored(Image::kFormatJpeg, reader);
    } catch (const Image::Error& error) {
        return error.kind();
    }
    return std::nullopt;
}

// Reads only the frame header of `bytes` as a measured JPEG; returns the Image::Error code, or none.
std::optional<Image::Code> measuredLoadError(Image& image, const Bytes& bytes)
{
    BytesReader reader(bytes);
    try {
        image.LoadMeasured(Image::kFormatJpeg, reader);
    } catch (const Image::Error& error) {
        return error.kind();
    }
    return std::nullopt;
}

// A measured load passes the tables over unread, so it may accept a file the library refuses; never the
// other way round, and a picture the library loads has the size it gives.
void expectMeasuredAsLoaded(const Bytes& file, const std::string& what)
{
    Image decoded;
    const auto decodeError = loadError(decoded, Image::kFormatJpeg, file);
    Image measured;
    const auto measureError = measuredLoadError(measured, file);
    if (decodeError == std::nullopt) {
        EXPECT_EQ(measureError, std::nullopt) << what;
        EXPECT_EQ(measured.width(), decoded.width()) << what;
        EXPECT_EQ(measured.height(), decoded.height()) << what;
    }
    if (measureError != std::nullopt) {
        EXPECT_NE(decodeError, std::nullopt) << what;
        EXPECT_FALSE(measured.hasImage()) << what;
    }
}

} // namespace

TEST(JpegTest, ColourLoadsUpright)
{
    Image image;
    ASSERT_EQ(loadError(image, Image::kFormatJpeg, makeJpeg(40, 24, 3, smooth)), std::nullopt);
    EXPECT_TRUE(hasPixels(image, 40, 24, smooth, kTolerance));
    EXPECT_EQ(image.bitCount(), 24);
    EXPECT_EQ(image.header().size(), 40u);
    EXPECT_EQ(image.header().width(), 40);
    EXPECT_EQ(image.header().height(), 24);
}

TEST(JpegTest, GreyLoadsAsRgb)
{
    Image image;
    ASSERT_EQ(loadError(image, Image::kFormatJpeg, makeJpeg(40, 24, 1, greyBlocks)), std::nullopt);
    EXPECT_EQ(image.bitCount(), 24);
    EXPECT_TRUE(hasPixels(image, 40, 24, greyBlocks, 3));
}

TEST(JpegTest, CmykIsRefusedByName)
{
    Image image;
    EXPECT_EQ(loadError(image, Image::kFormatJpeg, makeJpeg(16, 16, 4, smooth)), Image::CmykJpeg);
    EXPECT_FALSE(image.hasImage());
    EXPECT_EQ(measuredLoadError(image, makeJpeg(16, 16, 4, smooth)), Image::CmykJpeg);
    EXPECT_FALSE(image.hasImage());
}

TEST(JpegTest, SavedAsQuality75ColourBaseline)
{
    Image image;
    ASSERT_EQ(loadError(image, Image::kFormatBmp, makeBmp24(40, 24, smooth, false)), std::nullopt);
    const Bytes jpeg = saved(image, Image::kFormatJpeg);
    ASSERT_GE(jpeg.size(), 4u);
    EXPECT_EQ(jpeg[0], 0xFF);
    EXPECT_EQ(jpeg[1], 0xD8);
    EXPECT_EQ(jpeg[jpeg.size() - 2], 0xFF);
    EXPECT_EQ(jpeg[jpeg.size() - 1], 0xD9);
    // A baseline frame header (SOF0) with three components.
    const Bytes sof0 = {0xFF, 0xC0};
    const auto sof = std::search(jpeg.begin(), jpeg.end(), sof0.begin(), sof0.end());
    ASSERT_NE(sof, jpeg.end());
    EXPECT_EQ(sof[9], 3);

    Image again;
    ASSERT_EQ(loadError(again, Image::kFormatJpeg, jpeg), std::nullopt);
    EXPECT_TRUE(hasPixels(again, 40, 24, smooth, kTolerance));
}

// libjpeg's own quality-75 encoding of the same samples gives the same bytes.
TEST(JpegTest, TheSameBytesAsTheLibraryAtQuality75)
{
    Image image;
    ASSERT_EQ(loadError(image, Image::kFormatBmp, makeBmp24(40, 24, gradient, false)), std::nullopt);
    EXPECT_EQ(saved(image, Image::kFormatJpeg), makeJpeg(40, 24, 3, gradient, 75));
}

TEST(JpegTest, AnEightBitImageIsWrittenInItsPaletteColours)
{
    const std::vector<Rgb> palette = {{200, 30, 30}, {30, 30, 200}};
    BmpSpec spec{.width = 32, .height = 16, .bitCount = 8, .clrUsed = 2, .palette = palette};
    for (int y = 0; y < 16; ++y) {
        Bytes row(32);
        std::fill(row.begin() + 16, row.end(), 1);
        spec.rows.push_back(row);
    }
    Image image;
    ASSERT_EQ(loadError(image, Image::kFormatBmp, makeBmp(spec)), std::nullopt);
    Image again;
    ASSERT_EQ(loadError(again, Image::kFormatJpeg, saved(image, Image::kFormatJpeg)), std::nullopt);
    EXPECT_EQ(again.bitCount(), 24);
    // Away from the edge between the halves, where JPEG blurs the colours into each other.
    for (int y = 0; y < 16; ++y) {
        for (int x : {0, 5, 26, 31}) {
            const Rgb got = pixelAt(again, x, y);
            const Rgb want = palette[x / 16];
            EXPECT_NEAR(got.red, want.red, kTolerance) << x << "," << y;
            EXPECT_NEAR(got.green, want.green, kTolerance) << x << "," << y;
            EXPECT_NEAR(got.blue, want.blue, kTolerance) << x << "," << y;
        }
    }
}

// Indices beyond a short palette are written black rather than read from beyond it.
TEST(JpegTest, IndicesBeyondThePaletteAreWrittenBlack)
{
    Image image;
    BmpSpec spec{.width = 8, .height = 8, .bitCount = 8, .clrUsed = 1, .palette = {{250, 250, 250}}};
    spec.rows.assign(8, Bytes(8, 200));
    ASSERT_EQ(loadError(image, Image::kFormatBmp, makeBmp(spec)), std::nullopt);
    Image again;
    ASSERT_EQ(loadError(again, Image::kFormatJpeg, saved(image, Image::kFormatJpeg)), std::nullopt);
    EXPECT_TRUE(hasPixels(
        again, 8, 8, [](int, int) { return Rgb{}; }, 3));
}

TEST(JpegTest, AFileThatOnlyLacksItsEndMarkerLoads)
{
    const Bytes good = makeJpeg(40, 24, 3, smooth);
    Image image;
    ASSERT_EQ(loadError(image, Image::kFormatJpeg, Bytes(good.begin(), good.end() - 2)), std::nullopt);
    EXPECT_TRUE(hasPixels(image, 40, 24, smooth, kTolerance));
}

// A picture cut short in its image data loads at its full size: the decoder completes the missing rows
// itself, and the rows it had keep their pixels.
TEST(JpegTest, AFileCutInThePictureLoadsWhatItHas)
{
    const Bytes good = makeJpeg(64, 64, 3, smooth);
    Image image;
    ASSERT_EQ(loadError(image, Image::kFormatJpeg, Bytes(good.begin(), good.begin() + good.size() * 3 / 4)),
              std::nullopt);
    ASSERT_TRUE(image.hasImage());
    EXPECT_EQ(image.width(), 64);
    EXPECT_EQ(image.height(), 64);
    Image whole;
    ASSERT_EQ(loadError(whole, Image::kFormatJpeg, good), std::nullopt);
    const int top = image.height() - 1;
    EXPECT_TRUE(std::equal(image.row(top), image.row(top) + image.stride(), whole.row(top)));
}

TEST(JpegTest, DamagedAndTruncatedFilesAreRefused)
{
    const Bytes good = makeJpeg(64, 64, 3, gradient);
    const auto cut = [&](std::size_t size) { return Bytes(good.begin(), good.begin() + size); };
    const auto withBytes = [&](std::size_t at, Bytes bytes) {
        Bytes file = good;
        std::copy(bytes.begin(), bytes.end(), file.begin() + at);
        return file;
    };
    const Bytes sof0 = {0xFF, 0xC0};
    const std::size_t sof = std::search(good.begin(), good.end(), sof0.begin(), sof0.end()) - good.begin();
    const struct {
        const char* what;
        Bytes file;
        Image::Code code;
    } cases[] = {
        {"empty", {}, Image::BadData},
        {"not a JPEG", makeBmp24(2, 2, gradient, false), Image::LoadFailed},
        {"cut in the header", cut(sof + 4), Image::BadData},
        {"cut before the image data", cut(sof), Image::BadData},
        {"width 0", withBytes(sof + 7, {0, 0}), Image::LoadFailed},
        {"two components", withBytes(sof + 9, {2}), Image::LoadFailed},
    };
    for (const auto& c : cases) {
        Image image;
        EXPECT_EQ(loadError(image, Image::kFormatJpeg, c.file), c.code) << c.what;
        EXPECT_FALSE(image.hasImage()) << c.what;
        Image stored;
        EXPECT_EQ(storedLoadError(stored, c.file), c.code) << c.what;
        EXPECT_FALSE(stored.hasImage()) << c.what;
        Image measured;
        EXPECT_EQ(measuredLoadError(measured, c.file), c.code) << c.what;
        EXPECT_FALSE(measured.hasImage()) << c.what;
    }
}

// A header announcing 65500 × 65500 pixels is refused before the decoder allocates anything for them.
TEST(JpegTest, PixelMemoryBeyondTheLimitIsRefusedAsTooLarge)
{
    Bytes file = makeJpeg(16, 16, 3, gradient);
    const Bytes sof0 = {0xFF, 0xC0};
    const std::size_t sof = std::search(file.begin(), file.end(), sof0.begin(), sof0.end()) - file.begin();
    for (const std::size_t at : {sof + 5, sof + 7}) {
        file[at] = 0xFF;
        file[at + 1] = 0xDC;
    }
    Image image;
    EXPECT_EQ(loadError(image, Image::kFormatJpeg, file), Image::TooLarge);
    EXPECT_FALSE(image.hasImage());
    EXPECT_EQ(storedLoadError(image, file), Image::TooLarge);
    EXPECT_FALSE(image.hasImage());
}

// The library's fatal errors while writing carry LoadFailed, as they do while reading.
TEST(JpegTest, APictureTooWideForJpegGivesLoadFailed)
{
    Image image;
    ASSERT_EQ(loadError(image, Image::kFormatBmp, makeWideBmp24(65501)), std::nullopt);
    BytesWriter writer;
    EXPECT_EQ(saveError(image, Image::kFormatJpeg, writer), Image::LoadFailed);
    EXPECT_TRUE(image.hasImage());
}

// A stored JPEG is measured from its headers alone: the size and bit count a full load gives, and the very
// bytes it was stored as when saved again.
TEST(JpegTest, AStoredJpegHasTheSizeOfTheDecodedPictureAndSavesByteForByte)
{
    const struct {
        int width;
        int height;
        int components;
    } cases[] = {{40, 24, 3}, {40, 24, 1}, {1, 1, 3}, {17, 9, 1}, {301, 2, 3}};
    for (const auto& c : cases) {
        const Bytes jpeg = makeJpeg(c.width, c.height, c.components, smooth);
        Image decoded;
        ASSERT_EQ(loadError(decoded, Image::kFormatJpeg, jpeg), std::nullopt);
        Image stored;
        ASSERT_EQ(storedLoadError(stored, jpeg), std::nullopt);
        EXPECT_EQ(stored.width(), c.width);
        EXPECT_EQ(stored.height(), c.height);
        EXPECT_EQ(stored.bitCount(), decoded.bitCount());
        EXPECT_EQ(stored.stride(), decoded.stride());
        EXPECT_TRUE(stored.hasImage());
        EXPECT_TRUE(stored.isStoredOnly());
        EXPECT_FALSE(decoded.isStoredOnly());
        EXPECT_EQ(stored.pixels(), nullptr);
        EXPECT_EQ(stored.storedBytes(), jpeg);
        EXPECT_EQ(saved(stored, Image::kFormatJpeg), jpeg);
        BytesWriter writer;
        EXPECT_EQ(saveError(stored, Image::kFormatBmp, writer), Image::Unsupported);
        EXPECT_TRUE(writer.bytes().empty());
        expectMeasuredAsLoaded(jpeg, std::to_string(c.width) + " x " + std::to_string(c.height));
    }
}

// Other formats are decoded as Load decodes them, and a failure leaves the image empty as Load does.
TEST(JpegTest, StoredLoadingDecodesOtherFormatsAndEmptiesOnFailure)
{
    Image image;
    BytesReader bmp(makeBmp24(3, 2, gradient, false));
    image.LoadStored(Image::kFormatBmp, bmp);
    EXPECT_FALSE(image.isStoredOnly());
    EXPECT_TRUE(hasPixels(image, 3, 2, gradient));

    BytesReader failing(makeJpeg(8, 8, 3, smooth));
    failing.failRead(1);
    try {
        image.LoadStored(Image::kFormatJpeg, failing);
        ADD_FAILURE() << "a failing read loaded";
    } catch (const Image::Error& error) {
        EXPECT_EQ(error.kind(), Image::ReadFailed);
    }
    EXPECT_FALSE(image.hasImage());
    ASSERT_EQ(storedLoadError(image, makeJpeg(8, 8, 3, smooth)), std::nullopt);
    image.Clear();
    EXPECT_FALSE(image.hasImage());
    EXPECT_TRUE(image.storedBytes().empty());
}

// Cut anywhere, a JPEG is refused by the stored load exactly when, and with the code that, a full load
// refuses it; past the headers both load, the decoder completing what is missing.
TEST(JpegTest, EveryCutJpegGetsTheCodeAFullLoadGives)
{
    const Bytes good = makeJpeg(24, 16, 3, gradient);
    for (std::size_t size = 0; size <= good.size(); ++size) {
        const Bytes cut(good.begin(), good.begin() + size);
        Image decoded;
        Image stored;
        EXPECT_EQ(storedLoadError(stored, cut), loadError(decoded, Image::kFormatJpeg, cut)) << size;
        EXPECT_EQ(stored.hasImage(), decoded.hasImage()) << size;
        expectMeasuredAsLoaded(cut, "cut at " + std::to_string(size));
    }
}

// Any byte of the headers changed, a stored load refuses the file exactly when, and with the code that, a
// full load refuses it: what the decoder checks before its first pixel is checked without decoding.
TEST(JpegTest, EveryDamagedHeaderByteGetsTheCodeAFullLoadGives)
{
    const Bytes good = makeJpeg(24, 16, 3, gradient);
    const Bytes sos = {0xFF, 0xDA};
    const std::size_t scan = std::search(good.begin(), good.end(), sos.begin(), sos.end()) - good.begin();
    const std::size_t headersEnd = scan + 2 + (std::size_t{good[scan + 2]} << 8 | good[scan + 3]);
    for (std::size_t at = 0; at < headersEnd; ++at) {
        for (const std::uint8_t change : {0x01, 0x80, 0xFF}) {
            Bytes damaged = good;
            damaged[at] ^= change;
            Image decoded;
            Image stored;
            EXPECT_EQ(storedLoadError(stored, damaged), loadError(decoded, Image::kFormatJpeg, damaged))
                << at << " ^ " << int{change};
            expectMeasuredAsLoaded(damaged, std::to_string(at) + " ^ " + std::to_string(int{change}));
        }
    }
}
