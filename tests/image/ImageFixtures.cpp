/*
 * Builds small BMP, PNG, JPEG and GIF files in memory and checks what Image makes of them. A
 * picture starts as a function of x and y or as a spec with raw rows; BMP files are laid out by
 * hand, the others come from libpng, libjpeg and giflib. The bytes reach Image through
 * BytesReader, and BytesWriter collects what it saves. Picture functions count rows from the top
 * while Image stores them bottom first, and pixelAt converts between the two.
 */
#include "ImageFixtures.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>
#include <stdexcept>

namespace sumire::test {

// The casts wrap modulo 256, so red repeats every 16 columns and green every 16 rows, while blue
// depends on both. Pixel (1, 2) is 19, 37, 31.
Rgb gradient(int x, int y)
{
    return Rgb{static_cast<std::uint8_t>(x * 16 + 3), static_cast<std::uint8_t>(y * 16 + 5),
               static_cast<std::uint8_t>((x + y) * 8 + 7)};
}

Rgb pixelAt(const Image& image, int x, int y)
{
    const std::uint8_t* row = image.row(image.height() - 1 - y);
    const std::uint8_t* bgr = row + 3 * x;
    // At 8 bits the row holds one index per pixel, and palette entries are four bytes with blue
    // first: index 2 starts at byte 8. The index must lie within the palette.
    if (image.bitCount() == 8) {
        bgr = image.header().palette() + 4 * row[x];
    }
    return Rgb{bgr[2], bgr[1], bgr[0]};
}

::testing::AssertionResult hasPixels(const Image& image, int width, int height, const PixelFunction& expected,
                                     int tolerance)
{
    // The size has to match before the loop, because pixelAt does not check its coordinates.
    if (!image.hasImage() || image.width() != width || image.height() != height) {
        return ::testing::AssertionFailure()
               << "image " << image.width() << "x" << image.height() << ", expected " << width << "x" << height;
    }
    // Taking int keeps the difference signed: 3 against 5 gives 2, not a wrapped 254.
    const auto near = [&](int a, int b) { return std::abs(a - b) <= tolerance; };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgb got = pixelAt(image, x, y);
            const Rgb want = expected(x, y);
            if (!near(got.red, want.red) || !near(got.green, want.green) || !near(got.blue, want.blue)) {
                return ::testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << ") is " << int(got.red) << "," << int(got.green) << ","
                       << int(got.blue) << ", expected " << int(want.red) << "," << int(want.green) << ","
                       << int(want.blue);
            }
        }
    }
    return ::testing::AssertionSuccess();
}

std::uint32_t BytesReader::Read(void* buffer, std::uint32_t count)
{
    // After failRead(2) one Read succeeds and the second throws. The counter then rests at 0, so
    // later reads work again.
    if (m_failIn > 0 && --m_failIn == 0) {
        throw DataStream::Error(DataStream::ReadFailed);
    }
    // The inner min keeps the subtraction from wrapping when Seek went past the end; such a read
    // returns 0. With 10 bytes, position 8 and a count of 4, it returns 2.
    const std::size_t n = std::min<std::size_t>(count, m_bytes.size() - std::min(m_position, m_bytes.size()));
    if (n > 0) {
        std::memcpy(buffer, m_bytes.data() + m_position, n);
        m_position += n;
    }
    return static_cast<std::uint32_t>(n);
}

std::uint32_t BytesReader::GetLength()
{
    // A claimed length changes only this answer; Read still stops at the real end of the bytes.
    return m_claimedLength.value_or(static_cast<std::uint32_t>(m_bytes.size()));
}

std::uint32_t BytesReader::Seek(std::uint32_t position)
{
    m_position = position;
    return position;
}

void BytesWriter::Write(const void* buffer, std::uint32_t count)
{
    // A block is refused whole: with a limit of 10 and 8 bytes held, writing 3 throws and the 8
    // stay as they were.
    if (m_bytes.size() + count > m_limit) {
        throw DataStream::Error(DataStream::WriteFailed);
    }
    const auto* bytes = static_cast<const std::uint8_t*>(buffer);
    m_bytes.insert(m_bytes.end(), bytes, bytes + count);
}

std::uint32_t BytesWriter::Seek(std::uint32_t position)
{
    return position;
}

// Only Image::Error turns into a code; an exception of an unrelated type passes through to the
// test.
std::optional<Image::Code> loadError(Image& image, std::int32_t format, const Bytes& bytes)
{
    BytesReader reader(bytes);
    try {
        image.Load(format, reader);
    } catch (const Image::Error& error) {
        return error.kind();
    }
    return std::nullopt;
}

std::optional<Image::Code> saveError(const Image& image, std::int32_t format, DataWriter& writer)
{
    try {
        image.Save(format, writer);
    } catch (const Image::Error& error) {
        return error.kind();
    }
    return std::nullopt;
}

Bytes saved(const Image& image, std::int32_t format)
{
    BytesWriter writer;
    image.Save(format, writer);
    return writer.bytes();
}

std::uint32_t le32(const Bytes& bytes, std::size_t at)
{
    // Each byte is widened before its shift, so a top byte of 0x80 or more does not overflow a
    // signed int. All four bytes from `at` must exist.
    return std::uint32_t{bytes[at]} | std::uint32_t{bytes[at + 1]} << 8 | std::uint32_t{bytes[at + 2]} << 16 |
           std::uint32_t{bytes[at + 3]} << 24;
}

void putLe32(Bytes& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

Bytes makeBmp(const BmpSpec& spec)
{
    const std::size_t paletteBytes = 4 * spec.palette.size();
    // 14 bytes of file header and 40 of info header come before the palette, so two colours put
    // the pixels at offset 62. Fields not set below stay zero.
    Bytes file(54 + paletteBytes);
    file[0] = 'B';
    file[1] = 'M';
    putLe32(file, 10, static_cast<std::uint32_t>(54 + paletteBytes));
    putLe32(file, 14, 40);
    putLe32(file, 18, static_cast<std::uint32_t>(spec.width));
    putLe32(file, 22, static_cast<std::uint32_t>(spec.height));
    file[26] = 1;
    file[28] = static_cast<std::uint8_t>(spec.bitCount);
    putLe32(file, 30, spec.compression);
    // Written as given, not derived from the palette's size, so the two may disagree.
    putLe32(file, 46, spec.clrUsed);
    for (std::size_t i = 0; i < spec.palette.size(); ++i) {
        file[54 + 4 * i] = spec.palette[i].blue;
        file[55 + 4 * i] = spec.palette[i].green;
        file[56 + 4 * i] = spec.palette[i].red;
    }
    // Rows go in unchanged; the caller must already have padded them to a multiple of four bytes.
    for (const Bytes& row : spec.rows) {
        file.insert(file.end(), row.begin(), row.end());
    }
    putLe32(file, 2, static_cast<std::uint32_t>(file.size()));
    return file;
}

Bytes makeBmp24(int width, int height, const PixelFunction& pixels, bool topDown)
{
    BmpSpec spec{.width = width, .height = topDown ? -height : height};
    for (int i = 0; i < height; ++i) {
        const int y = topDown ? i : height - 1 - i;
        // Rows round up to a multiple of four: width 3 needs 9 bytes and gets 12. The last three
        // keep 0xEE, so padding mistaken for pixels shows.
        Bytes row((3 * width + 3) / 4 * 4, 0xEE);
        for (int x = 0; x < width; ++x) {
            const Rgb c = pixels(x, y);
            row[3 * x] = c.blue;
            row[3 * x + 1] = c.green;
            row[3 * x + 2] = c.red;
        }
        spec.rows.push_back(row);
    }
    return makeBmp(spec);
}

Bytes makeWideBmp24(int width)
{
    Bytes file = makeBmp24(
        1, 1, [](int, int) { return Rgb{}; }, false);
    putLe32(file, 18, static_cast<std::uint32_t>(width));
    // The row must grow to fit the patched width: 65501 pixels take 196503 bytes, padded to
    // 196504.
    file.resize(54 + (3 * static_cast<std::size_t>(width) + 3) / 4 * 4);
    putLe32(file, 2, static_cast<std::uint32_t>(file.size()));
    return file;
}

namespace {

void appendPng(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

} // namespace

Bytes makePng(const PngSpec& spec)
{
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // The vectors are built before setjmp, so a longjmp out of libpng skips none of their
    // constructors and the throw below still destroys them.
    std::vector<png_color> palette;
    for (const Rgb& c : spec.palette) {
        palette.push_back(png_color{c.red, c.green, c.blue});
    }
    std::vector<png_bytep> rows;
    for (const Bytes& row : spec.rows) {
        rows.push_back(const_cast<png_bytep>(row.data()));
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("libpng could not write the fixture");
    }
    png_set_write_fn(png, &out, appendPng, nullptr);
    png_set_IHDR(png, info, spec.width, spec.height, spec.bitDepth, spec.colorType,
                 spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!palette.empty()) {
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    }
    if (!spec.paletteAlpha.empty()) {
        png_set_tRNS(png, info, spec.paletteAlpha.data(), static_cast<int>(spec.paletteAlpha.size()), nullptr);
    }
    if (spec.transparentColor) {
        const Rgb c = *spec.transparentColor;
        // The last field is the grey level, filled from red, so one Rgb serves both grey and RGB
        // pictures.
        png_color_16 value{0, c.red, c.green, c.blue, c.red};
        png_set_tRNS(png, info, nullptr, 0, &value);
    }
    png_write_info(png, info);
    if (spec.interlaced) {
        png_set_interlace_handling(png);
    }
    // Needs one full-width row per line of the height, interlaced or not; libpng picks out the
    // pixels of each pass.
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

Bytes makeRgbPng(int width, int height, const PixelFunction& pixels, bool interlaced)
{
    PngSpec spec{.width = width, .height = height, .colorType = PNG_COLOR_TYPE_RGB, .interlaced = interlaced};
    for (int y = 0; y < height; ++y) {
        Bytes row;
        for (int x = 0; x < width; ++x) {
            const Rgb c = pixels(x, y);
            row.insert(row.end(), {c.red, c.green, c.blue});
        }
        spec.rows.push_back(row);
    }
    return makePng(spec);
}

Bytes makeJpeg(int width, int height, int components, const PixelFunction& pixels, int quality)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr error{};
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // A null buffer makes libjpeg allocate and grow its own. Pointer and size are final only after
    // jpeg_finish_compress, and the memory is ours to free.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = components;
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
    // The defaults depend on in_color_space, which must be set first, and they reset the quality,
    // which must be set afterwards.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(width * components));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgb c = pixels(x, y);
            // Grey takes red alone; CMYK takes red, green and blue as its first three inks, with 0
            // for black.
            const JSAMPLE samples[] = {c.red, c.green, c.blue, 0};
            std::copy_n(samples, components, row.begin() + x * components);
        }
        JSAMPROW rowPointer = row.data();
        jpeg_write_scanlines(&info, &rowPointer, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    Bytes out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

namespace {

// giflib takes a count other than `length` as a failed write.
int appendGif(GifFileType* gif, const GifByteType* data, int length)
{
    auto* out = static_cast<Bytes*>(gif->UserData);
    out->insert(out->end(), data, data + length);
    return length;
}

// Null means no colour table. The number of colours must be a power of two, or GifMakeMapObject
// returns null as well. It copies the entries, so the local vector may go.
ColorMapObject* colorMap(const std::vector<Rgb>& colors)
{
    if (colors.empty()) {
        return nullptr;
    }
    std::vector<GifColorType> entries;
    for (const Rgb& c : colors) {
        entries.push_back(GifColorType{c.red, c.green, c.blue});
    }
    return GifMakeMapObject(static_cast<int>(entries.size()), entries.data());
}

} // namespace

Bytes makeGif(const GifSpec& spec)
{
    Bytes out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, appendGif, &error);
    ColorMapObject* global = colorMap(spec.globalPalette);
    ColorMapObject* local = colorMap(spec.localPalette);
    // Must come before the screen descriptor, since that call writes the version into the file's
    // header.
    EGifSetGifVersion(gif, true);
    bool ok = EGifPutScreenDesc(gif, spec.width, spec.height, 8, 0, global) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, spec.width, spec.height, spec.interlaced, local) == GIF_OK;
    // An interlaced file holds its rows pass by pass.
    std::vector<int> order;
    if (spec.interlaced) {
        // Ten rows come out as 0, 8, 4, 2, 6, 1, 3, 5, 7, 9.
        for (const auto& [start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}}) {
            for (int y = start; y < spec.height; y += step) {
                order.push_back(y);
            }
        }
    } else {
        for (int y = 0; y < spec.height; ++y) {
            order.push_back(y);
        }
    }
    for (int y : order) {
        // EGifPutLine wants a mutable line, so it gets a copy and the spec stays untouched.
        Bytes row = spec.indices[static_cast<std::size_t>(y)];
        ok = ok && EGifPutLine(gif, row.data(), spec.width) == GIF_OK;
    }
    // Closing stands first in the condition so that it runs even after a failed step; it also
    // releases `gif`. The maps are freed before the throw for the same reason.
    ok = EGifCloseFile(gif, &error) == GIF_OK && ok;
    GifFreeMapObject(global);
    GifFreeMapObject(local);
    if (!ok) {
        throw std::runtime_error("giflib could not write the fixture");
    }
    return out;
}

} // namespace sumire::test
