#pragma once

#include "content/Image.h"
#include "storage/DataReader.h"
#include "storage/DataWriter.h"
#include "support/TempDir.h"

#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace sumire::test {

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    bool operator==(const Rgb&) const = default;
};

// The colour at (x, y) of a picture, y counted from the top.
using PixelFunction = std::function<Rgb(int x, int y)>;

// A picture of distinct colours everywhere, so that a flipped, mirrored or shifted row shows.
Rgb gradient(int x, int y);

// The colour of the image at (x, y), y counted from the top, through the palette for 8 bits.
Rgb pixelAt(const Image& image, int x, int y);
// Every pixel equals `expected` within `tolerance` per channel (0 for lossless formats).
::testing::AssertionResult hasPixels(const Image& image, int width, int height, const PixelFunction& expected,
                                     int tolerance = 0);

// A reader over bytes in memory that can be told to fail its reads or to claim another length.
class BytesReader : public DataReader {
public:
    explicit BytesReader(Bytes bytes) : m_bytes(std::move(bytes)) {}
    void Close() override {}
    std::uint32_t Read(void* buffer, std::uint32_t count) override;
    std::uint32_t GetLength() override;
    std::uint32_t Seek(std::uint32_t position) override;

    // The n-th following Read raises DataStream::ReadFailed (1 = the next one).
    void failRead(int n) { m_failIn = n; }
    void claimLength(std::uint32_t length) { m_claimedLength = length; }

private:
    Bytes m_bytes;
    std::size_t m_position = 0;
    int m_failIn = 0;
    std::optional<std::uint32_t> m_claimedLength;
};

// A writer that keeps what it gets and raises DataStream::WriteFailed once more than `limit` bytes would be
// written.
class BytesWriter : public DataWriter {
public:
    explicit BytesWriter(std::size_t limit = SIZE_MAX) : m_limit(limit) {}
    void Close() override {}
    void Write(const void* buffer, std::uint32_t count) override;
    void Flush() override {}
    std::uint32_t Seek(std::uint32_t position) override;
    const Bytes& bytes() const { return m_bytes; }

private:
    Bytes m_bytes;
    std::size_t m_limit;
};

// Loads `bytes` in `format`; returns the Image::Error code, or none when it loads.
std::optional<Image::Code> loadError(Image& image, std::int32_t format, const Bytes& bytes);
// Saves in `format`; returns the Image::Error code, or none when it saves.
std::optional<Image::Code> saveError(const Image& image, std::int32_t format, DataWriter& writer);
Bytes saved(const Image& image, std::int32_t format);

std::uint32_t le32(const Bytes& bytes, std::size_t at);
void putLe32(Bytes& bytes, std::size_t at, std::uint32_t value);

// A BMP file written byte by byte. `rows` are in file order; a negative height makes it top-down.
struct BmpSpec {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t bitCount = 24;
    std::uint32_t compression = 0;
    std::uint32_t clrUsed = 0;
    std::vector<Rgb> palette{};
    std::vector<Bytes> rows{};
};
Bytes makeBmp(const BmpSpec& spec);
// A 24-bit BMP of `pixels`, bottom-up or top-down.
Bytes makeBmp24(int width, int height, const PixelFunction& pixels, bool topDown);
// A one-row 24-bit BMP of `width` black pixels, wider than an encoder may accept.
Bytes makeWideBmp24(int width);

// A PNG written by libpng; `rows` top first, packed as the colour type and depth say.
struct PngSpec {
    int width = 0;
    int height = 0;
    int bitDepth = 8;
    int colorType = 2;
    bool interlaced = false;
    std::vector<Rgb> palette{};
    std::vector<Bytes> rows{};
    // A tRNS chunk: the alpha of each palette entry, or the one grey or RGB value that is transparent.
    std::vector<std::uint8_t> paletteAlpha{};
    std::optional<Rgb> transparentColor{};
};
Bytes makePng(const PngSpec& spec);
// An 8-bit RGB PNG of `pixels`.
Bytes makeRgbPng(int width, int height, const PixelFunction& pixels, bool interlaced = false);

// A JPEG written by libjpeg at `quality`: colour (3 components), grey (1) or CMYK (4).
Bytes makeJpeg(int width, int height, int components, const PixelFunction& pixels, int quality = 95);

// A GIF written by giflib of `indices` (top first) with a global palette, a local one, or both.
struct GifSpec {
    int width = 0;
    int height = 0;
    bool interlaced = false;
    std::vector<Rgb> globalPalette{};
    std::vector<Rgb> localPalette{};
    std::vector<Bytes> indices{};
};
Bytes makeGif(const GifSpec& spec);

} // namespace sumire::test
