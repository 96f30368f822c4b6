/*
 * Keeps a bitmap header and its palette in one byte block. The accessors go through field and
 * setField, which put numbers together byte by byte, so neither the alignment nor the byte order
 * of the machine matters. The number of palette entries follows from the size of the block, so
 * setPalette changes that size and the stored count together.
 */
#include "content/BitmapInfo.h"

#include <algorithm>

namespace sumire {

namespace {

// Byte positions in the header. Planes and BitCount are 2 bytes wide and the others 4; callers
// pass that width along with the offset.
enum Offset : std::uint32_t {
    Size = 0,
    Width = 4,
    Height = 8,
    Planes = 12,
    BitCount = 14,
    Compression = 16,
    ClrUsed = 32,
};

} // namespace

// `header` must point to at least kHeaderSize readable bytes.
BitmapInfo::BitmapInfo(const std::uint8_t* header) : m_bytes(header, header + kHeaderSize)
{
    setField(Size, 4, kHeaderSize);
}

BitmapInfo BitmapInfo::create(std::int32_t width, std::int32_t height, std::uint16_t bitCount,
                              std::uint32_t paletteEntries)
{
    const std::uint8_t zeros[kHeaderSize] = {};
    BitmapInfo info(zeros);
    info.setField(Width, 4, static_cast<std::uint32_t>(width));
    info.setHeight(height);
    info.setField(Planes, 2, 1);
    info.setField(BitCount, 2, bitCount);
    info.setPalette(paletteEntries);
    return info;
}

std::int32_t BitmapInfo::width() const
{
    return static_cast<std::int32_t>(field(Width, 4));
}

std::int32_t BitmapInfo::height() const
{
    return static_cast<std::int32_t>(field(Height, 4));
}

std::uint16_t BitmapInfo::bitCount() const
{
    return static_cast<std::uint16_t>(field(BitCount, 2));
}

std::uint32_t BitmapInfo::compression() const
{
    return field(Compression, 4);
}

std::uint32_t BitmapInfo::clrUsed() const
{
    return field(ClrUsed, 4);
}

void BitmapInfo::setHeight(std::int32_t height)
{
    setField(Height, 4, static_cast<std::uint32_t>(height));
}

void BitmapInfo::setPalette(std::uint32_t entries)
{
    // Cutting back to the header first drops the old entries, so the second resize zeroes all the
    // new ones. Pointers obtained from data() or palette() before this call may no longer be
    // valid.
    m_bytes.resize(kHeaderSize);
    m_bytes.resize(kHeaderSize + std::uint64_t{entries} * kEntrySize);
    setField(ClrUsed, 4, entries);
}

std::uint64_t BitmapInfo::stride() const
{
    const std::uint64_t rowBits = std::uint64_t(std::max(width(), 0)) * bitCount();
    // At 24 bits, a width of 5 gives 120 bits, or 15 bytes, padded to 16. The division is exact
    // for depths of whole bytes; a negative width counts as 0.
    return (rowBits / 8 + 3) & ~std::uint64_t{3};
}

std::uint64_t BitmapInfo::imageSize() const
{
    // A negative height gives 0, so a top-down height must be made positive before this size means
    // anything.
    return stride() * std::uint64_t(std::max(height(), 0));
}

std::uint32_t BitmapInfo::field(std::uint32_t offset, std::uint32_t bytes) const
{
    std::uint32_t value = 0;
    // Starts at the highest byte, so the stored bytes 28 00 00 00 come out as 40.
    for (std::uint32_t i = bytes; i-- > 0;) {
        value = value << 8 | m_bytes[offset + i];
    }
    return value;
}

void BitmapInfo::setField(std::uint32_t offset, std::uint32_t bytes, std::uint32_t value)
{
    for (std::uint32_t i = 0; i < bytes; ++i) {
        m_bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

} // namespace sumire
