#include "content/PngCodec.h"

#include "content/CallbackGuard.h"
#include "content/Image.h"

#include <csetjmp>
#include <exception>
#include <png.h>
#include <vector>

namespace sumire {

namespace {

// Half of PNG's eight signature bytes: these are checked by hand, and libpng checks the other four
// once told how many are already consumed.
constexpr std::size_t kSignatureBytes = 4;

// libpng's fatal errors leave through its jump buffer; its messages and warnings go nowhere.
[[noreturn]] void onPngError(png_structp png, png_const_charp)
{
    // libpng requires that its error handler never return; this lands in the latest `jumpTarget`,
    // which makes `run` throw.
    png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp) {}

// One libpng structure pair and the failure a callback kept. Every libpng call runs inside `run`, whose
// frame holds the jump target; the structures go with the object on every path.
class PngSession {
public:
    PngSession(const PngSession&) = delete;
    PngSession& operator=(const PngSession&) = delete;

    // Creation reports failure by a null pointer, so this must hold before `run`, which takes the
    // jump buffer out of `m_png`.
    bool ready() const { return m_png && m_info; }
    png_structp png() const { return m_png; }
    png_infop info() const { return m_info; }

    // Runs libpng calls; a libpng failure arrives as the failure a callback kept, or as Image::Error `code`.
    template <typename Step> void run(Image::Code code, Step step)
    {
        if (!jumpTarget(step)) {
            if (m_failure) {
                std::rethrow_exception(m_failure);
            }
            throw Image::Error(code);
        }
    }

    // For the I/O callbacks: runs our stream call and, when it throws, leaves libpng by its error path.
    template <typename Call> static void callback(png_structp png, Call call)
    {
        auto& session = *static_cast<PngSession*>(png_get_io_ptr(png));
        if (!runGuarded(session.m_failure, call)) {
            png_error(png, "stream");
        }
    }

protected:
    PngSession() = default;
    // Protected and not virtual: a session is destroyed as its derived type, which knows whether
    // the read or the write destroy function matches.
    ~PngSession() = default;

    png_structp m_png = nullptr;
    png_infop m_info = nullptr;

private:
    // Only trivially destructible objects live between setjmp and a jump into it.
    template <typename Step> bool jumpTarget(Step& step)
    {
        if (setjmp(png_jmpbuf(m_png))) {
            return false;
        }
        step();
        return true;
    }

    std::exception_ptr m_failure;
};

class PngReadSession : public PngSession {
public:
    explicit PngReadSession(DataReader& reader) : m_reader(reader)
    {
        m_png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, onPngError, onPngWarning);
        if (m_png) {
            m_info = png_create_info_struct(m_png);
            // libpng takes and clears the declared length of these chunks before it reads them, its own limit
            // only warning on read: a 41-byte file declaring a 2 GB text would take 2 GB. No picture needs them.
            static const png_byte kUnused[] = "tEXt\0zTXt\0iTXt\0sPLT\0pCAL\0sCAL";
            png_set_keep_unknown_chunks(m_png, PNG_HANDLE_CHUNK_NEVER, kUnused, static_cast<int>(sizeof kUnused / 5));
        }
    }
    ~PngReadSession() { png_destroy_read_struct(&m_png, &m_info, nullptr); }

    static void readData(png_structp png, png_bytep data, png_size_t length)
    {
        callback(png, [&] {
            auto& session = *static_cast<PngReadSession*>(png_get_io_ptr(png));
            // libpng asks for exactly the bytes it needs, so a short read means the file is cut
            // off; that surfaces as BadData even where `run` was given LoadFailed.
            if (session.m_reader.Read(data, static_cast<std::uint32_t>(length)) < length) {
                throw Image::Error(Image::BadData);
            }
        });
    }

private:
    DataReader& m_reader;
};

class PngWriteSession : public PngSession {
public:
    explicit PngWriteSession(DataWriter& writer) : m_writer(writer)
    {
        m_png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, onPngError, onPngWarning);
        if (m_png) {
            m_info = png_create_info_struct(m_png);
        }
    }
    ~PngWriteSession() { png_destroy_write_struct(&m_png, &m_info); }

    static void writeData(png_structp png, png_bytep data, png_size_t length)
    {
        callback(png, [&] { writer(png).Write(data, static_cast<std::uint32_t>(length)); });
    }

    static void flushData(png_structp png)
    {
        callback(png, [&] { writer(png).Flush(); });
    }

private:
    static DataWriter& writer(png_structp png) { return static_cast<PngWriteSession*>(png_get_io_ptr(png))->m_writer; }

    DataWriter& m_writer;
};

// PNG row i, counted from the top, is memory row height - 1 - i.
template <typename Pixels> std::vector<png_bytep> topDownRows(Pixels& image)
{
    std::vector<png_bytep> rows(static_cast<std::size_t>(image.height()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i] = const_cast<png_bytep>(image.row(image.height() - 1 - static_cast<std::int32_t>(i)));
    }
    return rows;
}

BitmapInfo paletteHeader(png_structp png, png_infop info, std::int32_t width, std::int32_t height)
{
    png_colorp colors = nullptr;
    int count = 0;
    if (!png_get_PLTE(png, info, &colors, &count) || count <= 0) {
        throw Image::Error(Image::BadData);
    }
    // The bitmap gets exactly as many palette entries as the PNG has, stored blue first where
    // libpng holds red first.
    BitmapInfo header = BitmapInfo::create(width, height, 8, static_cast<std::uint32_t>(count));
    std::uint8_t* entry = header.palette();
    for (int i = 0; i < count; ++i, entry += BitmapInfo::kEntrySize) {
        entry[0] = colors[i].blue;
        entry[1] = colors[i].green;
        entry[2] = colors[i].red;
    }
    return header;
}

} // namespace

void PngCodec::LoadPng(Image& image, DataReader& reader)
{
    PngReadSession session(reader);
    if (!session.ready()) {
        throw Image::Error(Image::LoadFailed);
    }
    png_byte signature[kSignatureBytes];
    // These bytes come straight from the reader, before libpng has a read function; data too short
    // for them counts as no PNG.
    if (reader.Read(signature, kSignatureBytes) < kSignatureBytes || png_sig_cmp(signature, 0, kSignatureBytes)) {
        throw Image::Error(Image::BadData);
    }

    png_structp png = session.png();
    png_infop info = session.info();
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int depth = 0;
    int colorType = 0;
    session.run(Image::LoadFailed, [&] {
        png_set_read_fn(png, &session, PngReadSession::readData);
        // Without this, libpng would look for the whole signature at a position four bytes too far
        // on.
        png_set_sig_bytes(png, kSignatureBytes);
        png_read_info(png, info);
        png_get_IHDR(png, info, &width, &height, &depth, &colorType, nullptr, nullptr, nullptr);
    });
    // libpng has already refused dimensions beyond 31 bits.
    const auto w = static_cast<std::int32_t>(width);
    const auto h = static_cast<std::int32_t>(height);
    // A palette picture without transparency stays a palette picture; everything else becomes 24-bit, its
    // transparency composited onto white, the background of the panels that show it.
    const bool transparent = (colorType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    const bool palette = colorType == PNG_COLOR_TYPE_PALETTE && !transparent;
    image.setHeader(palette ? paletteHeader(png, info, w, h) : BitmapInfo::create(w, h, 24, 0));
    // libpng delivers every row whole, or fails; the passes of an interlaced picture together cover it.
    image.CreateBitmap(Image::Writes::EveryPixel);

    std::vector<png_bytep> rows = topDownRows(image);
    int passes = 1;
    session.run(Image::LoadFailed, [&] {
        if (palette) {
            // Indexes of 1, 2 or 4 bits are spread to one byte each, as the 8-bit bitmap needs.
            png_set_packing(png);
        } else {
            // Together these turn palette, grey and 16-bit input into 8-bit red, green, blue, plus
            // alpha if transparent. The swap to blue first is left out for transparent pictures
            // because `composite` does it.
            png_set_expand(png);
            png_set_scale_16(png);
            png_set_gray_to_rgb(png);
            if (!transparent) {
                png_set_bgr(png);
            }
        }
        // Must precede png_read_update_info, which fixes the row layout; the result is 1 for a
        // plain picture and 7 for an interlaced one.
        passes = png_set_interlace_handling(png);
        png_read_update_info(png, info);
    });
    if (!transparent) {
        session.run(Image::LoadFailed, [&] {
            png_read_image(png, rows.data());
            png_read_end(png, nullptr);
        });
        return;
    }

    // Red, green, blue and alpha arrive; one row at a time, or the whole picture when it is interlaced.
    const std::size_t rgbaStride = std::size_t{width} * 4;
    std::vector<png_byte> rgba(passes == 1 ? rgbaStride : rgbaStride * height);
    const auto composite = [&](const png_byte* from, std::uint8_t* to) {
        for (png_uint_32 x = 0; x < width; ++x, from += 4, to += 3) {
            const unsigned alpha = from[3];
            for (int c = 0; c < 3; ++c) {
                // Blends with white, adding 127 to round to the nearest value: black at alpha 128
                // gives (0 + 32385 + 127) / 255 = 127, alpha 0 gives 255, and alpha 255 keeps the
                // colour. Index 2 - c puts red last.
                to[2 - c] = static_cast<std::uint8_t>((from[c] * alpha + 255 * (255 - alpha) + 127) / 255);
            }
        }
    };
    if (passes == 1) {
        session.run(Image::LoadFailed, [&] {
            for (std::size_t i = 0; i < rows.size(); ++i) {
                png_read_row(png, rgba.data(), nullptr);
                composite(rgba.data(), rows[i]);
            }
            png_read_end(png, nullptr);
        });
        return;
    }
    // Each pass fills in only some of the pixels, so the rows must persist until the last pass,
    // and blending waits until all are complete.
    std::vector<png_bytep> rgbaRows(height);
    for (std::size_t i = 0; i < rgbaRows.size(); ++i) {
        rgbaRows[i] = rgba.data() + i * rgbaStride;
    }
    session.run(Image::LoadFailed, [&] {
        png_read_image(png, rgbaRows.data());
        png_read_end(png, nullptr);
    });
    for (std::size_t i = 0; i < rows.size(); ++i) {
        composite(rgbaRows[i], rows[i]);
    }
}

void PngCodec::SavePng(const Image& image, DataWriter& writer)
{
    const bool rgb = image.bitCount() == 24;
    if (!rgb && image.bitCount() != 8) {
        throw Image::Error(Image::Unsupported);
    }
    PngWriteSession session(writer);
    if (!session.ready()) {
        throw Image::Error(Image::SaveFailed);
    }

    const BitmapInfo& header = image.header();
    // Built before `run` so that a jump cannot skip its destructor; only an 8-bit picture uses it.
    std::vector<png_color> palette(header.paletteEntries());
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const std::uint8_t* entry = header.palette() + i * BitmapInfo::kEntrySize;
        palette[i] = png_color{entry[2], entry[1], entry[0]};
    }
    std::vector<png_bytep> rows = topDownRows(image);

    png_structp png = session.png();
    png_infop info = session.info();
    session.run(Image::SaveFailed, [&] {
        png_set_write_fn(png, &session, PngWriteSession::writeData, PngWriteSession::flushData);
        png_set_IHDR(png, info, static_cast<png_uint_32>(image.width()), static_cast<png_uint_32>(image.height()), 8,
                     rgb ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        if (!rgb) {
            png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
        }
        png_write_info(png, info);
        if (rgb) {
            // Set after the header is written, it affects only the pixel rows, which are held blue
            // first; 8-bit rows are indexes and need no swap.
            png_set_bgr(png);
        }
        png_write_image(png, rows.data());
        png_write_end(png, nullptr);
    });
}

} // namespace sumire
