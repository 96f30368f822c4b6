#include "ImageFixtures.h"

#include "content/Image.h"

#include <gtest/gtest.h>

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
    ASSERT_EQ(loadError(image, Image::kFormatBmp, bmp), -1);
    BytesWriter writer;
    EXPECT_EQ(saveError(image, Image::kFormatPlugin, writer), Image::UnknownFormat);
    EXPECT_EQ(saveError(image, 0, writer), Image::UnknownFormat);
    EXPECT_TRUE(writer.bytes().empty());
}

TEST(ImageTest, SavingAnEmptyImageRaisesZero)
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
    ASSERT_EQ(loadError(image, Image::kFormatBmp, makeBmp24(3, 2, gradient, false)), -1);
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
    ASSERT_EQ(loadError(image, Image::kFormatBmp, makeBmp24(3, 2, gradient, false)), -1);
    EXPECT_EQ(loadError(image, Image::kFormatPng, makeBmp24(3, 2, gradient, false)), Image::BadData);
    EXPECT_FALSE(image.hasImage());
    EXPECT_TRUE(image.header().empty());
}

// A stream failure at any read of any codec arrives as 2 and leaves the image empty.
TEST(ImageTest, StreamFailuresWhileLoadingBecomeTwo)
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
                EXPECT_EQ(error.code, Image::ReadFailed) << "format " << format << ", read " << n;
                EXPECT_FALSE(image.hasImage());
            }
        }
    }
}

// A stream failure at any write of any codec arrives as 3 and leaves the image as it was.
TEST(ImageTest, StreamFailuresWhileSavingBecomeThree)
{
    Image image;
    ASSERT_EQ(loadError(image, Image::kFormatBmp, makeBmp24(120, 90, gradient, false)), -1);
    for (std::int32_t format : {Image::kFormatBmp, Image::kFormatPng, Image::kFormatJpeg}) {
        const std::size_t full = saved(image, format).size();
        for (std::size_t limit : {std::size_t{0}, std::size_t{10}, full / 2, full - 1}) {
            BytesWriter writer(limit);
            EXPECT_EQ(saveError(image, format, writer), Image::WriteFailed) << format << " limit " << limit;
        }
        EXPECT_TRUE(hasPixels(image, 120, 90, gradient));
    }
}
