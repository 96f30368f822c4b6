#include "ImageFixtures.h"

#include "content/Image.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>

using namespace sumire;
using namespace sumire::test;

TEST(ImageFormatFromPathTest, ExtensionsInAnyCase)
{
    const std::pair<const char*, std::int32_t> cases[] = {
        {"/p/a.bmp", Image::kFormatBmp},
        {"/p/a.PNG", Image::kFormatPng},
        {"/p/a.JPEG", Image::kFormatJpeg},
        {"/p/a.Jpg", Image::kFormatJpeg},
        {"/p/a.gif", Image::kFormatPlugin},
        {"/p/a.jpg.txt", Image::kFormatPlugin},
        {"/p/picture", 0},
        {"/p/a.", Image::kFormatPlugin},
    };
    for (const auto& [path, format] : cases) {
        EXPECT_EQ(ImageFormatFromPath(path), format) << path;
    }
}

TEST(ImageTest, MessagesFollowTheTable)
{
    EXPECT_STREQ(Image::Error(Image::NotSet).message, "画像が設定されていません。");
    EXPECT_STREQ(Image::Error(Image::BadData).message, "データが違います。");
    EXPECT_STREQ(Image::Error(Image::SaveFailed).message, "セーブに失敗しました。");
    EXPECT_STREQ(Image::Error(Image::OutOfMemory).message, "メモリが不足しました。");
}

TEST(ImageTest, UnknownFormatNumbersAreRefused)
{
    Image image;
    const Bytes bmp = makeBmp24(2, 2, gradient, false);
    for (std::int32_t format : {0, 5, -1}) {
        EXPECT_EQ(loadError(image, format, bmp), Image::UnknownFormat) << format;
        EXPECT_FALSE(image.hasImage());
    }
    ASSERT_EQ(loadError(image, Image::kFormatBmp, bmp), std::nullopt);
    BytesWriter writer;
    EXPECT_EQ(saveError(image, Image::kFormatPlugin, writer), Image::UnknownFormat);
    EXPECT_EQ(saveError(image, 0, writer), Image::UnknownFormat);
    EXPECT_TRUE(writer.bytes().empty());
}

TEST(ImageTest, SavingAnEmptyImageRaisesNotSet)
{
    Image image;
    BytesWriter writer;
    for (std::int32_t format : {Image::kFormatBmp, Image::kFormatPng, Image::kFormatJpeg}) {
        EXPECT_EQ(saveError(image, format, writer), Image::NotSet);
    }
}

TEST(ImageTest, ClearEmptiesEverything)
{
    Image image;
    ASSERT_EQ(loadError(image, Image::kFormatBmp, makeBmp24(3, 2, gradient, false)), std::nullopt);
    image.Clear();
    EXPECT_FALSE(image.hasImage());
    EXPECT_EQ(image.pixels(), nullptr);
    EXPECT_EQ(image.width(), 0);
    EXPECT_EQ(image.height(), 0);
    EXPECT_EQ(image.bitCount(), 0);
    EXPECT_TRUE(image.header().empty());
}

TEST(ImageTest, AFailedLoadLeavesTheImageEmptyEvenIfItHeldAPicture)
{
    Image image;
    ASSERT_EQ(loadError(image, Image::kFormatBmp, makeBmp24(3, 2, gradient, false)), std::nullopt);
    EXPECT_EQ(loadError(image, Image::kFormatPng, makeBmp24(3, 2, gradient, false)), Image::BadData);
    EXPECT_FALSE(image.hasImage());
    EXPECT_TRUE(image.header().empty());
}

// A stream failure at any read of any codec arrives as ReadFailed and leaves the image empty.
TEST(ImageTest, StreamFailuresWhileLoadingBecomeReadFailed)
{
    const std::pair<std::int32_t, Bytes> files[] = {
        {Image::kFormatBmp, makeBmp24(8, 8, gradient, false)},
        {Image::kFormatBmp, makeBmp24(8, 8, gradient, true)},
        {Image::kFormatPng, makeRgbPng(8, 8, gradient)},
        {Image::kFormatJpeg, makeJpeg(8, 8, 3, gradient)},
    };
    for (const auto& [format, bytes] : files) {
        for (int n = 1;; ++n) {
            Image image;
            BytesReader reader(bytes);
            reader.failRead(n);
            try {
                image.Load(format, reader);
                break; // the n-th read never came: every read has been failed once
            } catch (const Image::Error& error) {
                EXPECT_EQ(error.kind(), Image::ReadFailed) << "format " << format << ", read " << n;
                EXPECT_FALSE(image.hasImage());
            }
        }
    }
}

// A stream failure at any write of any codec arrives as WriteFailed and leaves the image as it was.
TEST(ImageTest, StreamFailuresWhileSavingBecomeWriteFailed)
{
    Image image;
    ASSERT_EQ(loadError(image, Image::kFormatBmp, makeBmp24(120, 90, gradient, false)), std::nullopt);
    for (std::int32_t format : {Image::kFormatBmp, Image::kFormatPng, Image::kFormatJpeg}) {
        const std::size_t full = saved(image, format).size();
        for (std::size_t limit : {std::size_t{0}, std::size_t{10}, full / 2, full - 1}) {
            BytesWriter writer(limit);
            EXPECT_EQ(saveError(image, format, writer), Image::WriteFailed) << format << " limit " << limit;
        }
        EXPECT_TRUE(hasPixels(image, 120, 90, gradient));
    }
}

namespace {

// Hands back a block of `size` bytes full of 0xAA, which the next allocation of that size is likely to get.
void leaveDirty(std::size_t size)
{
    auto junk = std::make_unique_for_overwrite<std::uint8_t[]>(size);
    std::memset(junk.get(), 0xAA, size);
}

} // namespace

// Readers that write every pixel get memory that is not zeroed first; the padding at the rows' ends, which
// no reader writes, goes to saved BMP files and to the screen all the same and must be zero. The memory of
// the picture's size is left dirty just before, so that padding nobody zeroed would show.
TEST(ImageTest, RowPaddingIsZeroWhateverTheMemoryHeldBefore)
{
    constexpr int kWidth = 5;
    constexpr int kHeight = 40;
    const std::vector<Rgb> twoColours = {{255, 0, 0}, {0, 0, 255}};
    PngSpec palettePng{.width = kWidth, .height = kHeight, .colorType = 3, .palette = twoColours};
    BmpSpec oneBitBmp{.width = kWidth, .height = kHeight, .bitCount = 1, .palette = twoColours};
    for (int y = 0; y < kHeight; ++y) {
        palettePng.rows.push_back(Bytes{0, 1, 0, 1, 1});
        oneBitBmp.rows.push_back(Bytes{0x50, 0, 0, 0});
    }
    struct Case {
        const char* name;
        std::int32_t format;
        Bytes bytes;
    };
    const Case cases[] = {
        {"colour JPEG", Image::kFormatJpeg, makeJpeg(kWidth, kHeight, 3, gradient)},
        {"grey JPEG", Image::kFormatJpeg, makeJpeg(kWidth, kHeight, 1, gradient)},
        {"RGB PNG", Image::kFormatPng, makeRgbPng(kWidth, kHeight, gradient)},
        {"interlaced RGB PNG", Image::kFormatPng, makeRgbPng(kWidth, kHeight, gradient, true)},
        {"palette PNG", Image::kFormatPng, makePng(palettePng)},
        {"1-bit BMP", Image::kFormatBmp, makeBmp(oneBitBmp)},
    };
    for (const Case& c : cases) {
        Image image;
        // Rows of 8 bytes at 8 bits per pixel, of 16 at 24.
        for (const std::size_t stride : {8, 16}) {
            leaveDirty(stride * kHeight);
        }
        ASSERT_EQ(loadError(image, c.format, c.bytes), std::nullopt) << c.name;
        const std::size_t used = std::size_t{kWidth} * image.bitCount() / 8;
        ASSERT_LT(used, image.stride()) << c.name;
        for (int y = 0; y < kHeight; ++y) {
            const std::uint8_t* row = image.row(y);
            EXPECT_TRUE(std::all_of(row + used, row + image.stride(), [](std::uint8_t b) { return b == 0; }))
                << c.name << " row " << y;
        }
    }
}
