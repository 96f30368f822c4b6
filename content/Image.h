#pragma once

#include "content/BitmapInfo.h"
#include "storage/DataReader.h"
#include "storage/DataWriter.h"
#include "storage/Error.h"
#include "storage/FuzzBuild.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sumire {

// A picture of a question side: an uncompressed bottom-up bitmap of 8 bits per pixel with a palette, or
// of 24 bits per pixel (blue, green, red), each row padded to a multiple of 4 bytes. The image owns its
// pixel memory and its header block, so a view can draw straight from them without a copy. An image read
// by LoadStored holds a book's JPEG undecoded instead: its header tells the size, and there is nothing to
// draw.
class Image {
public:
    enum class Code : std::int32_t {
        NotSet = 0,
        UnknownFormat = 1,
        ReadFailed = 2,
        WriteFailed = 3,
        BadData = 4,
        Unsupported = 5,
        LoadFailed = 6,
        SaveFailed = 7,
        OutOfMemory = 8,
        CmykJpeg = 9,
        TooLarge = 10,
        Count
    };
    using enum Code;
    friend const char* messageOf(Code code);
    using Error = ErrorOf<Code>;

    // The format numbers stored in a book and passed to Load and Save; plug-ins only read.
    static constexpr std::int32_t kFormatBmp = 1;
    static constexpr std::int32_t kFormatPng = 2;
    static constexpr std::int32_t kFormatJpeg = 3;
    static constexpr std::int32_t kFormatPlugin = 4;

    // Pixel memory above this is refused before anything is allocated; no real picture comes near it.
    static constexpr std::uint64_t kMaxPixelBytes = unlessFuzzing(std::uint64_t{256} << 20, std::uint64_t{64} << 10);

    Image() = default;
    Image(Image&& other) noexcept = default;
    Image& operator=(Image&& other) noexcept = default;
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // Replaces the content with the picture read from `reader` at its current position; empty after any
    // failure.
    void Load(std::int32_t format, DataReader& reader);
    // Like Load, but a JPEG is kept as the bytes it is stored as, only its headers read for the picture's
    // size: for telling the size and writing the picture out unchanged, never for drawing. Headers that Load
    // would refuse raise what Load raises; damage in the compressed pixels goes unnoticed. Other formats
    // are loaded as by Load.
    void LoadStored(std::int32_t format, DataReader& reader);
    // Like LoadStored, but nothing of the bytes is kept, and only the headers are checked: the image tells
    // its size and can be neither drawn nor saved (Save raises Unsupported). `reader` may hold no more than
    // the start of the JPEG; headers that are not all there raise as damaged ones do.
    void LoadMeasured(std::int32_t format, DataReader& reader);
    // Writes the picture as BMP, PNG or JPEG (quality 75); the image itself never changes. A stored JPEG
    // goes out as JPEG byte for byte and raises Unsupported for any other format.
    void Save(std::int32_t format, DataWriter& writer) const;
    void Clear();

    // What a reader writes into the pixel memory it asks for.
    enum class Writes {
        // Perhaps not every pixel: the whole memory is zeroed first.
        SomePixels,
        // Every pixel of every row, or the load fails: only the padding at the rows' ends is zeroed.
        EveryPixel,
    };

    // The readers' two steps: describe the picture, then get its pixel memory.
    void setHeader(BitmapInfo header);
    void CreateBitmap(Writes writes = Writes::SomePixels);
    // The check CreateBitmap makes of the header, for a reader that takes no pixel memory: raises LoadFailed
    // unless it describes a picture of 8 or 24 bits within kMaxPixelBytes.
    void checkHeader() const;

    bool hasImage() const { return m_pixels != nullptr || isStoredOnly() || m_measuredOnly; }
    // Read by LoadStored: the size is known, and there is no pixel memory (pixels() is null, rows must not
    // be asked for).
    bool isStoredOnly() const { return !m_stored.empty(); }
    // The JPEG as stored; empty unless the image is stored only.
    const std::vector<std::uint8_t>& storedBytes() const { return m_stored; }
    std::int32_t width() const;
    std::int32_t height() const;
    std::int32_t bitCount() const;
    std::uint32_t stride() const;
    std::uint8_t* pixels() { return m_pixels.get(); }
    const std::uint8_t* pixels() const { return m_pixels.get(); }
    // Row `row` of the pixel memory; row 0 is the bottom row of the picture.
    std::uint8_t* row(std::int32_t row);
    const std::uint8_t* row(std::int32_t row) const;
    // The information header and, for 8 bits per pixel, the palette behind it.
    const BitmapInfo& header() const { return m_header; }

private:
    void zeroRowPadding();
    void loadUndecoded(std::int32_t format, DataReader& reader, const std::function<void()>& readJpeg);

    std::unique_ptr<std::uint8_t[]> m_pixels;
    std::vector<std::uint8_t> m_stored;
    bool m_measuredOnly = false;
    BitmapInfo m_header;
};

// The image format that the first bytes of a file show: BMP ("BM"), PNG (its signature), JPEG (a start of
// image marker), and the plug-in format for anything else.
std::int32_t ImageFormatFromContent(const std::uint8_t* bytes, std::size_t size);
// The same for the picture `reader` holds from position 0; the reader is left at position 0.
std::int32_t ImageFormatFromContent(DataReader& reader);

// The image format for the extension of `path` ("bmp", "png", "jpg" or "jpeg" in any letter case), the
// plug-in format for any other extension, and 0 for a path without ".".
std::int32_t ImageFormatFromPath(const std::string& path);

} // namespace sumire
