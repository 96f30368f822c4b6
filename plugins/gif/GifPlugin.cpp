// GIF.SPI: reads the first picture of a GIF file, interlaced or not, with its local or global palette, as
// an 8-bit bottom-up bitmap.

#include "content/SusiePlugin.h"
#include "storage/FuzzBuild.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <gif_lib.h>

namespace {

// Size in bytes of the fixed part of the info block; the palette starts directly behind it. With
// kEntrySize it gives both the allocation in GetPicture and the offsets in writeHeader, so the two
// must stay in step.
constexpr std::uint32_t kHeaderSize = 40;
constexpr std::uint32_t kEntrySize = 4;
// A GIF may announce 65535 × 65535 pixels; we decline to hold more than a real picture needs.
constexpr std::uint64_t kMaxPixelBytes = sumire::unlessFuzzing(std::uint64_t{256} << 20, std::uint64_t{64} << 10);

// GetPluginInfo uses the caller's info number directly as the index here, so the order of the
// entries is part of the plugin's interface.
const char* const kInfo[] = {SUSIE_IMPORT_TAG, "GIF.SPI (giflib)", "*.gif", "GIF"};

// The caller's bytes, borrowed, and how far giflib has read. `position` never passes `length`,
// which readMemory needs for its unsigned subtraction.
struct MemorySource {
    const GifByteType* data;
    std::size_t length;
    std::size_t position;
};

// The read callback giflib calls for its input; UserData is the pointer handed to DGifOpen. At the
// end of the data it returns fewer bytes than asked, finally 0, and giflib reports that as an
// error.
int readMemory(GifFileType* gif, GifByteType* buffer, int count)
{
    auto& source = *static_cast<MemorySource*>(gif->UserData);
    // A negative count becomes 0 before the cast, which would otherwise turn it into a huge size.
    // With 10 bytes left and 255 asked for, n is 10.
    const std::size_t n = std::min(static_cast<std::size_t>(std::max(count, 0)), source.length - source.position);
    std::memcpy(buffer, source.data + source.position, n);
    source.position += n;
    return static_cast<int>(n);
}

// May read six bytes, so the caller must know that they exist; GetPicture tests the length first.
bool isGif(const char* data)
{
    return std::memcmp(data, "GIF87a", 6) == 0 || std::memcmp(data, "GIF89a", 6) == 0;
}

// Writes the lowest byte first whatever the host's byte order, and needs no alignment: 40 becomes
// 28 00 00 00 in hex.
void put32(std::uint8_t* at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        at[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

// Closes the decoder on every path out of GetPicture.
class Decoder {
public:
    // giflib keeps the address of `source`, so the source must outlive the decoder. When opening
    // fails m_gif is null, and the caller has to test gif().
    explicit Decoder(MemorySource& source)
    {
        int error = 0;
        m_gif = DGifOpen(&source, readMemory, &error);
    }
    ~Decoder()
    {
        int error = 0;
        if (m_gif) {
            DGifCloseFile(m_gif, &error);
        }
    }
    // A copy would close the same giflib handle a second time.
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    GifFileType* gif() const { return m_gif; }

private:
    GifFileType* m_gif = nullptr;
};

// Frees both blocks unless the picture is handed over.
class Blocks {
public:
    ~Blocks()
    {
        sumireLocalFree(info);
        sumireLocalFree(bits);
    }
    void handOver(SumireLocalHandle* infoOut, SumireLocalHandle* bitsOut)
    {
        *infoOut = info;
        *bitsOut = bits;
        // From here the caller owns the blocks; clearing the members keeps the destructor from
        // freeing them.
        info = bits = nullptr;
    }

    SumireLocalHandle info = nullptr;
    SumireLocalHandle bits = nullptr;
};

// Reads records up to the first image descriptor; extensions are passed over.
bool findFirstImage(GifFileType* gif)
{
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &type) == GIF_ERROR) {
            return false;
        }
        if (type == IMAGE_DESC_RECORD_TYPE) {
            // On success gif->Image holds the size, the interlace flag and any local palette, and
            // the decoder stands at the pixel data that readRows takes next.
            return DGifGetImageDesc(gif) != GIF_ERROR;
        }
        // The end-of-file record lands here too: a GIF without a picture counts as a failure.
        if (type != EXTENSION_RECORD_TYPE) {
            return false;
        }
        int code = 0;
        GifByteType* block = nullptr;
        if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) {
            return false;
        }
        // An extension is a chain of blocks that ends when giflib sets `block` to null. It must be
        // read to its end, or the next record type would be taken from the middle of it.
        while (block) {
            if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) {
                return false;
            }
        }
    }
}

// Fills a Windows bitmap header and its palette. `info` must have room for 40 bytes plus 4 for
// each colour; the positive height marks the rows as bottom-up.
void writeHeader(std::uint8_t* info, int width, int height, const ColorMapObject& colors)
{
    put32(info, kHeaderSize);
    put32(info + 4, static_cast<std::uint32_t>(width));
    put32(info + 8, static_cast<std::uint32_t>(height));
    info[12] = 1;
    info[14] = 8;
    put32(info + 32, static_cast<std::uint32_t>(colors.ColorCount));
    std::uint8_t* entry = info + kHeaderSize;
    for (int i = 0; i < colors.ColorCount; ++i, entry += kEntrySize) {
        // Bitmap palettes store blue first, whereas giflib names its components in red, green,
        // blue order.
        entry[0] = colors.Colors[i].Blue;
        entry[1] = colors.Colors[i].Green;
        entry[2] = colors.Colors[i].Red;
    }
}

// The rows in the order the file holds them: top to bottom, or the four passes of an interlaced picture.
// Each goes to its place in the bottom-up memory.
bool readRows(GifFileType* gif, std::uint8_t* bits, std::size_t stride)
{
    const int width = gif->Image.Width;
    const int height = gif->Image.Height;
    // First row and row distance of each interlace pass. A picture of 10 rows arrives as 0, 8,
    // then 4, then 2, 6, then 1, 3, 5, 7, 9, so each row comes exactly once.
    static const int kStart[] = {0, 4, 2, 1};
    static const int kStep[] = {8, 8, 4, 2};
    const int passes = gif->Image.Interlace ? 4 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        const int start = gif->Image.Interlace ? kStart[pass] : 0;
        const int step = gif->Image.Interlace ? kStep[pass] : 1;
        for (int y = start; y < height; y += step) {
            // Row 0 of 10 goes to offset 9 * stride and row 9 to offset 0.
            if (DGifGetLine(gif, bits + std::size_t(height - 1 - y) * stride, width) == GIF_ERROR) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

extern "C" {

int32_t GetPluginInfo(int32_t infoNumber, char* buffer, int32_t bufferLength)
{
    if (infoNumber < 0 || infoNumber >= int32_t(sizeof kInfo / sizeof kInfo[0]) || !buffer || bufferLength <= 0) {
        return 0;
    }
    // One byte is kept for the terminator and longer texts are cut: "*.gif" in a buffer of 4
    // becomes "*.g", and the result is 3.
    const std::size_t length = std::min(std::strlen(kInfo[infoNumber]), std::size_t(bufferLength - 1));
    std::memcpy(buffer, kInfo[infoNumber], length);
    buffer[length] = '\0';
    return static_cast<int32_t>(length);
}

int32_t IsSupported(const char* fileName, uintptr_t data)
{
    // Only memory images are read; this host never passes a file name.
    return !fileName && data && isGif(reinterpret_cast<const char*>(data));
}

int32_t GetPicture(const char* buffer, intptr_t length, uint32_t flags, SumireLocalHandle* info,
                   SumireLocalHandle* bits, SusieProgress, intptr_t)
{
    // The length is tested while still signed, so negative values stop here before the cast below,
    // and isGif runs last because it needs six bytes.
    if ((flags & 7u) != SUSIE_INPUT_MEMORY || !buffer || length < 6 || !info || !bits || !isGif(buffer)) {
        return SUSIE_UNKNOWN_FORMAT;
    }
    MemorySource source{reinterpret_cast<const GifByteType*>(buffer), static_cast<std::size_t>(length), 0};
    const Decoder decoder(source);
    GifFileType* gif = decoder.gif();
    if (!gif || !findFirstImage(gif)) {
        return SUSIE_BROKEN_DATA;
    }
    // A picture's local palette takes precedence over the file's global one.
    const ColorMapObject* colors = gif->Image.ColorMap ? gif->Image.ColorMap : gif->SColorMap;
    const int width = gif->Image.Width;
    const int height = gif->Image.Height;
    if (!colors || colors->ColorCount <= 0 || colors->ColorCount > 256 || width <= 0 || height <= 0) {
        return SUSIE_BROKEN_DATA;
    }
    // Bitmap rows are padded to a multiple of four bytes: width 5 gives 8, width 8 stays 8.
    const std::size_t stride = (std::size_t(width) + 3) & ~std::size_t{3};
    // Multiplied in 64 bits so that the product cannot wrap, and checked before any memory is
    // requested.
    if (std::uint64_t{stride} * std::uint64_t(height) > kMaxPixelBytes) {
        return SUSIE_NO_MEMORY;
    }

    // From here every early return frees whatever has been allocated, including one block when the
    // other failed.
    Blocks blocks;
    blocks.info = sumireLocalAlloc(kHeaderSize + kEntrySize * std::size_t(colors->ColorCount));
    blocks.bits = sumireLocalAlloc(stride * std::size_t(height));
    if (!blocks.info || !blocks.bits) {
        return SUSIE_NO_MEMORY;
    }
    writeHeader(static_cast<std::uint8_t*>(sumireLocalLock(blocks.info)), width, height, *colors);
    sumireLocalUnlock(blocks.info);
    const bool complete = readRows(gif, static_cast<std::uint8_t*>(sumireLocalLock(blocks.bits)), stride);
    sumireLocalUnlock(blocks.bits);
    // A picture cut short is refused as a whole; `info` and `bits` are written only on success.
    if (!complete) {
        return SUSIE_BROKEN_DATA;
    }
    blocks.handOver(info, bits);
    return SUSIE_SUCCESS;
}

} // extern "C"
