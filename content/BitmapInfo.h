#pragma once

#include <cstdint>
#include <vector>

namespace sumire {

// The block that describes a device-independent bitmap: the 40-byte information header (little-endian)
// followed, for 8 bits per pixel, by the palette of 4-byte entries (blue, green, red, 0). A view hands
// this block and the pixel memory to the drawing code as they are.
class BitmapInfo {
public:
    static constexpr std::uint32_t kHeaderSize = 40;
    static constexpr std::uint32_t kEntrySize = 4;
    static constexpr std::uint32_t kMaxPaletteEntries = 256;

    BitmapInfo() = default;
    // The header as a file or a plug-in supplies it, without a palette. Only these 40 bytes are kept, so
    // biSize says 40 whatever the source said.
    explicit BitmapInfo(const std::uint8_t* header);
    // The header our own readers write: 8 bits per pixel with `paletteEntries` zeroed entries, or 24 bits.
    static BitmapInfo create(std::int32_t width, std::int32_t height, std::uint16_t bitCount,
                             std::uint32_t paletteEntries);

    bool empty() const { return m_bytes.empty(); }
    const std::uint8_t* data() const { return m_bytes.data(); }
    std::uint32_t size() const { return static_cast<std::uint32_t>(m_bytes.size()); }

    std::int32_t width() const;
    std::int32_t height() const;
    std::uint16_t bitCount() const;
    std::uint32_t compression() const;
    std::uint32_t clrUsed() const;
    void setHeight(std::int32_t height);

    // Makes room for `entries` zeroed palette entries behind the header and records them in biClrUsed.
    void setPalette(std::uint32_t entries);
    std::uint32_t paletteEntries() const { return (size() - kHeaderSize) / kEntrySize; }
    std::uint8_t* palette() { return m_bytes.data() + kHeaderSize; }
    const std::uint8_t* palette() const { return m_bytes.data() + kHeaderSize; }

    // Bytes per pixel row, padded to a multiple of 4, and of all rows; wide enough for any header values.
    std::uint64_t stride() const;
    std::uint64_t imageSize() const;

private:
    std::uint32_t field(std::uint32_t offset, std::uint32_t bytes) const;
    void setField(std::uint32_t offset, std::uint32_t bytes, std::uint32_t value);

    std::vector<std::uint8_t> m_bytes;
};

} // namespace sumire
