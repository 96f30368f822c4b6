#include "content/BmpCodec.h"

#include "content/Image.h"

#include <climits>

namespace sumire {

namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint16_t kSignature = 0x4D42; // "BM"

std::uint32_t le32(const std::uint8_t* bytes)
{
    return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
           std::uint32_t{bytes[3]} << 24;
}

void putLe32(std::uint8_t* bytes, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

void readExactly(DataReader& reader, void* buffer, std::uint64_t count)
{
    if (reader.Read(buffer, static_cast<std::uint32_t>(count)) < count) {
        throw Image::Error(Image::BadData);
    }
}

// The palette follows the information header, which newer files make longer than the 40 bytes we keep.
void readPalette(DataReader& reader, BitmapInfo& info, std::uint32_t storedHeaderSize)
{
    const std::uint32_t entries = info.clrUsed() == 0 ? BitmapInfo::kMaxPaletteEntries : info.clrUsed();
    if (entries > BitmapInfo::kMaxPaletteEntries) {
        throw Image::Error(Image::BadData);
    }
    if (storedHeaderSize > BitmapInfo::kHeaderSize) {
        const std::uint64_t position = std::uint64_t{kFileHeaderSize} + storedHeaderSize;
        if (position > reader.GetLength()) {
            throw Image::Error(Image::BadData);
        }
        reader.Seek(static_cast<std::uint32_t>(position));
    }
    info.setPalette(entries);
    readExactly(reader, info.palette(), info.paletteEntries() * BitmapInfo::kEntrySize);
}

} // namespace

void BmpCodec::LoadBmp(Image& image, DataReader& reader)
{
    std::uint8_t fileHeader[kFileHeaderSize];
    readExactly(reader, fileHeader, sizeof fileHeader);
    if ((fileHeader[0] | fileHeader[1] << 8) != kSignature) {
        throw Image::Error(Image::BadData);
    }
    const std::uint32_t pixelOffset = le32(fileHeader + 10);

    std::uint8_t header[BitmapInfo::kHeaderSize];
    readExactly(reader, header, sizeof header);
    BitmapInfo info(header);
    if (info.compression() != 0) {
        throw Image::Error(Image::Unsupported);
    }
    const bool topDown = info.height() < 0;
    if (topDown) {
        if (info.height() == INT32_MIN) {
            throw Image::Error(Image::BadData);
        }
        info.setHeight(-info.height());
    }
    if (info.bitCount() == 8) {
        readPalette(reader, info, le32(header));
    } else if (info.bitCount() != 24) {
        throw Image::Error(Image::Unsupported);
    }

    // A file too short for the pixels it announces is refused before their memory is allocated.
    if (std::uint64_t{pixelOffset} + info.imageSize() > reader.GetLength()) {
        throw Image::Error(Image::BadData);
    }
    reader.Seek(pixelOffset);
    image.setHeader(std::move(info));
    image.CreateBitmap();

    if (!topDown) {
        readExactly(reader, image.pixels(), std::uint64_t{image.stride()} * image.height());
        return;
    }
    for (std::int32_t row = image.height(); row-- > 0;) {
        readExactly(reader, image.row(row), image.stride());
    }
}

void BmpCodec::SaveBmp(const Image& image, DataWriter& writer)
{
    const BitmapInfo& info = image.header();
    const std::uint32_t pixelOffset = kFileHeaderSize + info.size();
    const std::uint32_t pixelBytes = image.stride() * static_cast<std::uint32_t>(image.height());

    std::uint8_t fileHeader[kFileHeaderSize] = {'B', 'M'};
    putLe32(fileHeader + 2, pixelOffset + pixelBytes);
    putLe32(fileHeader + 10, pixelOffset);
    writer.Write(fileHeader, sizeof fileHeader);
    writer.Write(info.data(), info.size());
    writer.Write(image.pixels(), pixelBytes);
}

} // namespace sumire
