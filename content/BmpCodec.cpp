/*
 * Reads and writes bitmap files. LoadBmp takes the file header, information header, palette and
 * pixels in that order from one reader, whose position each step relies on. Pictures of 8 and 24
 * bits are read straight into the image, while 1- and 4-bit ones are widened to 8 bits by
 * loadPacked. Either way the pixel data must fit in the file before the bitmap is created. The
 * image keeps its bottom row first, so top-down files are turned over while loading and SaveBmp
 * can write the pixels as one block.
 */
#include "content/BmpCodec.h"

#include "content/Image.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace sumire {

namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint16_t kSignature = 0x4D42; // "BM"

std::uint32_t le32(const std::uint8_t* bytes)
{
    // Each byte is widened to unsigned before the shift; as a plain int, a top byte of 0x80 or
    // more would shift into the sign bit.
    return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
           std::uint32_t{bytes[3]} << 24;
}

void putLe32(std::uint8_t* bytes, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

// A short read counts as damaged data, so callers can rely on the buffer being full.
void readExactly(DataReader& reader, void* buffer, std::uint64_t count)
{
    if (reader.Read(buffer, static_cast<std::uint32_t>(count)) < count) {
        throw Image::Error(Image::BadData);
    }
}

// The palette follows the information header, which newer files make longer than the 40 bytes we keep.
// biClrUsed 0 means `entries`. At least `minimum` entries are made; those the file lacks stay black, so that
// no pixel index of a 1- or 4-bit picture can reach past the palette.
void readPalette(DataReader& reader, BitmapInfo& info, std::uint32_t storedHeaderSize, std::uint32_t entries,
                 std::uint32_t minimum)
{
    const std::uint32_t stored = info.clrUsed() == 0 ? entries : info.clrUsed();
    if (stored > BitmapInfo::kMaxPaletteEntries) {
        throw Image::Error(Image::BadData);
    }
    // The reader stands right behind the first 40 bytes. For a stored header of 124 bytes the
    // palette begins at 14 + 124 = 138, so the extra bytes are skipped; otherwise it is already in
    // place.
    if (storedHeaderSize > BitmapInfo::kHeaderSize) {
        const std::uint64_t position = std::uint64_t{kFileHeaderSize} + storedHeaderSize;
        if (position > reader.GetLength()) {
            throw Image::Error(Image::BadData);
        }
        reader.Seek(static_cast<std::uint32_t>(position));
    }
    // A 4-bit picture that announces 2 colours gets 16 entries, of which 2 are read and 14 stay
    // zero.
    info.setPalette(std::max(stored, minimum));
    readExactly(reader, info.palette(), std::uint64_t{stored} * BitmapInfo::kEntrySize);
}

// A 1- or 4-bit picture, read row by row and widened to one palette index a byte.
void loadPacked(Image& image, DataReader& reader, const BitmapInfo& file, std::uint32_t pixelOffset, bool topDown)
{
    const std::uint32_t bits = file.bitCount();
    // Rows in the file are padded to 32 bits: 10 pixels at 4 bits are 40 bits, which take 8 bytes.
    // The caller has made sure that width is positive and height not negative, so the casts keep
    // their values.
    const std::uint64_t fileStride = (std::uint64_t{static_cast<std::uint32_t>(file.width())} * bits + 31) / 32 * 4;
    if (pixelOffset + fileStride * static_cast<std::uint32_t>(file.height()) > reader.GetLength()) {
        throw Image::Error(Image::BadData);
    }
    BitmapInfo widened = BitmapInfo::create(file.width(), file.height(), 8, file.paletteEntries());
    std::copy(file.palette(), file.palette() + file.paletteEntries() * BitmapInfo::kEntrySize, widened.palette());
    // The header goes in before CreateBitmap, since it carries the dimensions. `widened` is moved
    // from and must not be used afterwards.
    image.setHeader(std::move(widened));
    image.CreateBitmap(Image::Writes::EveryPixel);

    reader.Seek(pixelOffset);
    std::vector<std::uint8_t> packed(fileStride);
    const std::uint32_t perByte = 8 / bits;
    const std::uint8_t mask = static_cast<std::uint8_t>((1u << bits) - 1);
    for (std::int32_t i = 0; i < image.height(); ++i) {
        readExactly(reader, packed.data(), fileStride);
        // Row 0 of the image is the bottom one, so the first row of a top-down file goes to the
        // last image row.
        std::uint8_t* row = image.row(topDown ? image.height() - 1 - i : i);
        for (std::int32_t x = 0; x < image.width(); ++x) {
            // The leftmost pixel sits in the highest bits. At 4 bits, x = 0 shifts by 4 and x = 1
            // by 0; at 1 bit, x = 9 takes byte 1 shifted by 6.
            const std::uint32_t shift = 8 - bits - (static_cast<std::uint32_t>(x) % perByte) * bits;
            row[x] = static_cast<std::uint8_t>(packed[static_cast<std::size_t>(x) / perByte] >> shift) & mask;
        }
    }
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
    // A negative height marks rows stored top to bottom. From here on the height is kept positive
    // and `topDown` alone remembers the order.
    const bool topDown = info.height() < 0;
    if (topDown) {
        // The positive counterpart of INT32_MIN does not fit in 32 bits, so it cannot be negated.
        if (info.height() == INT32_MIN) {
            throw Image::Error(Image::BadData);
        }
        info.setHeight(-info.height());
    }
    if (info.bitCount() == 1 || info.bitCount() == 4) {
        if (info.width() <= 0) {
            throw Image::Error(Image::BadData);
        }
        // The header size comes from the raw bytes, because `info` has already replaced its own
        // copy with 40. The defaults are 2 entries for 1 bit and 16 for 4 bits.
        readPalette(reader, info, le32(header), 1u << info.bitCount(), 1u << info.bitCount());
        loadPacked(image, reader, info, pixelOffset, topDown);
        return;
    }
    if (info.bitCount() == 8) {
        // With a minimum of 0 the palette has just the entries the file announces, or 256 when it
        // announces none.
        readPalette(reader, info, le32(header), BitmapInfo::kMaxPaletteEntries, 0);
    } else if (info.bitCount() != 24) {
        throw Image::Error(Image::Unsupported);
    }

    // A file too short for the pixels it announces is refused before their memory is allocated.
    if (std::uint64_t{pixelOffset} + info.imageSize() > reader.GetLength()) {
        throw Image::Error(Image::BadData);
    }
    // The pixels are found by the offset in the file header, not by where the palette ended, since
    // the two may lie apart.
    reader.Seek(pixelOffset);
    // `info` is moved from here, so the dimensions below come from the image.
    image.setHeader(std::move(info));
    image.CreateBitmap(Image::Writes::EveryPixel);

    if (!topDown) {
        // A bottom-up file has its rows in the order of the image's memory, so a single read fills
        // them all.
        readExactly(reader, image.pixels(), std::uint64_t{image.stride()} * image.height());
        return;
    }
    // Fills the image from its last row down, since the file starts with the top row.
    for (std::int32_t row = image.height(); row-- > 0;) {
        readExactly(reader, image.row(row), image.stride());
    }
}

void BmpCodec::SaveBmp(const Image& image, DataWriter& writer)
{
    const BitmapInfo& info = image.header();
    // A 24-bit image with a bare header has its pixels at 14 + 40 = 54; with 256 palette entries
    // they begin at 14 + 40 + 1024 = 1078.
    const std::uint32_t pixelOffset = kFileHeaderSize + info.size();
    const std::uint32_t pixelBytes = image.stride() * static_cast<std::uint32_t>(image.height());

    // The bytes not set here stay zero; only the signature, the total size at 2 and the pixel
    // offset at 10 are filled in.
    std::uint8_t fileHeader[kFileHeaderSize] = {'B', 'M'};
    putLe32(fileHeader + 2, pixelOffset + pixelBytes);
    putLe32(fileHeader + 10, pixelOffset);
    writer.Write(fileHeader, sizeof fileHeader);
    writer.Write(info.data(), info.size());
    writer.Write(image.pixels(), pixelBytes);
}

} // namespace sumire
