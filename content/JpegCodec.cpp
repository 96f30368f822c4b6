#include "content/JpegCodec.h"

#include "content/CallbackGuard.h"
#include "content/Image.h"
#include "content/JpegFrame.h"
#include "content/JpegLibrary.h"

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstdio>
#include <exception>
// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

// libjpeg-turbo reads and writes samples in the bitmap's blue, green, red order, so rows go between the
// library and the pixel memory without a copy.
#ifndef JCS_EXTENSIONS
#error "the JPEG codec needs libjpeg-turbo's colour space extensions (JCS_EXT_BGR)"
#endif

namespace sumire {

namespace {

constexpr std::size_t kBufferSize = 8192;
constexpr int kQuality = 75;

// libjpeg's calls, loaded by the first session; a session is made only once they are there.
const JpegLibrary& jpeg()
{
    return *JpegLibrary::calls();
}

// The library's fatal errors jump back into our frame; the failure a stream hook kept travels beside.
struct ErrorManager : jpeg_error_mgr {
    std::jmp_buf jump;
    std::exception_ptr failure;
    // The reader had no more bytes, so the decoder was fed an end-of-image marker of our own.
    bool sourceEnded = false;
};

ErrorManager& errorManager(j_common_ptr info)
{
    return *static_cast<ErrorManager*>(info->err);
}

[[noreturn]] void onFatalError(j_common_ptr info)
{
    std::longjmp(errorManager(info).jump, 1);
}

// Warnings (damaged but readable data) are never shown.
void silent(j_common_ptr) {}

// Runs a stream call inside a library hook; a failure leaves the library by its fatal-error path.
template <typename Call> void guardedHook(j_common_ptr info, Call call)
{
    ErrorManager& manager = errorManager(info);
    if (!runGuarded(manager.failure, call)) {
        std::longjmp(manager.jump, 1);
    }
}

// Owns one compression or decompression object with its error manager. Every library call runs inside
// `run`, whose frame holds the jump target; the object is destroyed with the session on every path.
template <typename Info> class JpegSession {
public:
    // A system without the library can neither read nor write a JPEG.
    JpegSession()
    {
        if (JpegLibrary::calls() == nullptr) {
            throw Image::Error(Image::Code::LoadFailed);
        }
        m_info.err = jpeg().std_error(&m_error);
        m_error.error_exit = onFatalError;
        m_error.emit_message = [](j_common_ptr, int) {};
        m_error.output_message = silent;
    }
    ~JpegSession() { jpeg().destroy(common()); }
    JpegSession(const JpegSession&) = delete;
    JpegSession& operator=(const JpegSession&) = delete;

    Info& info() { return m_info; }
    const ErrorManager& error() const { return m_error; }

    // A library failure arrives as the failure a hook kept; as BadData when the data had run out before, the
    // file being short; otherwise as LoadFailed.
    template <typename Step> void run(Step step)
    {
        if (!jumpTarget(step)) {
            if (m_error.failure) {
                std::rethrow_exception(m_error.failure);
            }
            throw Image::Error(m_error.sourceEnded ? Image::Code::BadData : Image::Code::LoadFailed);
        }
    }

    // A row of `bytes` samples from the library's image pool, released with the object.
    JSAMPARRAY sampleRow(JDIMENSION bytes) { return (*m_info.mem->alloc_sarray)(common(), JPOOL_IMAGE, bytes, 1); }

private:
    j_common_ptr common() { return reinterpret_cast<j_common_ptr>(&m_info); }

    // Only trivially destructible objects live between setjmp and a jump into it.
    template <typename Step> bool jumpTarget(Step& step)
    {
        if (setjmp(m_error.jump)) {
            return false;
        }
        step();
        return true;
    }

    Info m_info{};
    ErrorManager m_error{};
};

void doNothing(j_decompress_ptr) {}
boolean fillInputBuffer(j_decompress_ptr info);
void skipInputData(j_decompress_ptr info, long count);

// Feeds the decoder from a DataReader, 8192 bytes at a time.
struct StreamSource : jpeg_source_mgr {
    explicit StreamSource(DataReader& from) : jpeg_source_mgr(), reader(&from)
    {
        init_source = doNothing;
        fill_input_buffer = fillInputBuffer;
        skip_input_data = skipInputData;
        resync_to_restart = jpeg().resync_to_restart;
        term_source = doNothing;
    }

    DataReader* reader;
    JOCTET buffer[kBufferSize];
};

boolean fillInputBuffer(j_decompress_ptr info)
{
    auto& source = *static_cast<StreamSource*>(info->src);
    std::uint32_t count = 0;
    guardedHook(reinterpret_cast<j_common_ptr>(info), [&] { count = source.reader->Read(source.buffer, kBufferSize); });
    if (count == 0) {
        // The end of the data: an end-of-image marker lets the library complete what it has.
        source.buffer[0] = 0xFF;
        source.buffer[1] = JPEG_EOI;
        count = 2;
        errorManager(reinterpret_cast<j_common_ptr>(info)).sourceEnded = true;
    }
    source.next_input_byte = source.buffer;
    source.bytes_in_buffer = count;
    return TRUE;
}

void skipInputData(j_decompress_ptr info, long count)
{
    if (count <= 0) {
        return;
    }
    auto& source = *static_cast<StreamSource*>(info->src);
    auto remaining = static_cast<std::size_t>(count);
    while (remaining > source.bytes_in_buffer) {
        remaining -= source.bytes_in_buffer;
        fillInputBuffer(info);
        // Past the end there is nothing to skip; the end marker stays for the decoder.
        if (errorManager(reinterpret_cast<j_common_ptr>(info)).sourceEnded) {
            return;
        }
    }
    source.next_input_byte += remaining;
    source.bytes_in_buffer -= remaining;
}

// Collects the encoder's output and hands it to a DataWriter, 8192 bytes at a time.
struct StreamDestination : jpeg_destination_mgr {
    DataWriter* writer = nullptr;
    JOCTET buffer[kBufferSize];
};

void initDestination(j_compress_ptr info)
{
    auto& destination = *static_cast<StreamDestination*>(info->dest);
    destination.next_output_byte = destination.buffer;
    destination.free_in_buffer = kBufferSize;
}

boolean emptyOutputBuffer(j_compress_ptr info)
{
    auto& destination = *static_cast<StreamDestination*>(info->dest);
    guardedHook(reinterpret_cast<j_common_ptr>(info),
                [&] { destination.writer->Write(destination.buffer, kBufferSize); });
    initDestination(info);
    return TRUE;
}

void termDestination(j_compress_ptr info)
{
    auto& destination = *static_cast<StreamDestination*>(info->dest);
    const std::size_t used = kBufferSize - destination.free_in_buffer;
    if (used > 0) {
        guardedHook(reinterpret_cast<j_common_ptr>(info),
                    [&] { destination.writer->Write(destination.buffer, static_cast<std::uint32_t>(used)); });
    }
}

// Red, green and blue for every possible index; an index the palette does not reach is black.
std::array<JSAMPLE, 256 * 3> rgbPalette(const BitmapInfo& header)
{
    std::array<JSAMPLE, 256 * 3> rgb{};
    const std::uint32_t entries = std::min(header.paletteEntries(), BitmapInfo::kMaxPaletteEntries);
    for (std::uint32_t i = 0; i < entries; ++i) {
        const std::uint8_t* entry = header.palette() + i * BitmapInfo::kEntrySize;
        rgb[i * 3] = entry[2];
        rgb[i * 3 + 1] = entry[1];
        rgb[i * 3 + 2] = entry[0];
    }
    return rgb;
}

void lookUpPalette(const std::uint8_t* from, JSAMPLE* to, std::int32_t width, const std::array<JSAMPLE, 256 * 3>& rgb)
{
    for (std::int32_t x = 0; x < width; ++x, to += 3) {
        const JSAMPLE* color = &rgb[std::size_t{from[x]} * 3];
        to[0] = color[0];
        to[1] = color[1];
        to[2] = color[2];
    }
}

// Reads the headers up to the first scan, refuses what has no place in a 24-bit bitmap and works out the
// picture's size, all without decoding a pixel; `source` feeds the session from then on.
BitmapInfo readHeader(JpegSession<jpeg_decompress_struct>& session, StreamSource& source)
{
    jpeg_decompress_struct& info = session.info();
    session.run([&] {
        jpeg().CreateDecompress(&info, JPEG_LIB_VERSION, sizeof info);
        info.src = &source;
        jpeg().read_header(&info, TRUE);
    });
    // One or three components only; the library turns grey into colour, while CMYK and YCCK (printing
    // colours, as some photo and print software saves them) have no place in a 24-bit bitmap.
    if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK) {
        throw Image::Error(Image::CmykJpeg);
    }
    if (info.jpeg_color_space != JCS_GRAYSCALE && info.jpeg_color_space != JCS_YCbCr &&
        info.jpeg_color_space != JCS_RGB) {
        throw Image::Error(Image::Unsupported);
    }
    info.out_color_space = JCS_EXT_BGR;
    session.run([&] { jpeg().calc_output_dimensions(&info); });
    return BitmapInfo::create(static_cast<std::int32_t>(info.output_width),
                              static_cast<std::int32_t>(info.output_height), 24, 0);
}

} // namespace

void JpegCodec::MeasureJpeg(Image& image, DataReader& reader)
{
    JpegSession<jpeg_decompress_struct> session;
    jpeg_decompress_struct& info = session.info();
    StreamSource source(reader);
    image.setHeader(readHeader(session, source));
    image.checkHeader();
    // Starting checks the tables of the first scan and decodes nothing, unless further scans follow: then
    // it would decode them all.
    if (!jpeg().has_multiple_scans(&info)) {
        session.run([&] { jpeg().start_decompress(&info); });
    }
}

// The library parses every table on its way to the first scan, which costs a listing of small pictures more
// than reading them: the frame header alone tells the size.
void JpegCodec::ReadJpegHeader(Image& image, DataReader& reader)
{
    const JpegFrame frame = JpegFrame::read(reader);
    // The library takes four components for CMYK or YCCK, and knows no colours in two or more than four.
    if (frame.components == 4) {
        throw Image::Error(Image::CmykJpeg);
    }
    if (frame.components != 1 && frame.components != 3) {
        throw Image::Error(Image::Unsupported);
    }
    image.setHeader(BitmapInfo::create(frame.width, frame.height, 24, 0));
    image.checkHeader();
}

void JpegCodec::LoadJpeg(Image& image, DataReader& reader)
{
    JpegSession<jpeg_decompress_struct> session;
    jpeg_decompress_struct& info = session.info();
    StreamSource source(reader);
    image.setHeader(readHeader(session, source));
    const std::int32_t height = image.height();
    // Every scanline is read, or finishing the decompression fails.
    image.CreateBitmap(Image::Writes::EveryPixel);

    session.run([&] {
        jpeg().start_decompress(&info);
        while (info.output_scanline < info.output_height) {
            // Scanline k, counted from the top, is memory row height - 1 - k.
            JSAMPROW row = image.row(height - 1 - static_cast<std::int32_t>(info.output_scanline));
            if (jpeg().read_scanlines(&info, &row, 1) != 1) {
                break;
            }
        }
        jpeg().finish_decompress(&info);
    });
}

void JpegCodec::SaveJpeg(const Image& image, DataWriter& writer)
{
    const bool rgb = image.bitCount() == 24;
    if (!rgb && image.bitCount() != 8) {
        throw Image::Error(Image::Unsupported);
    }
    const std::array<JSAMPLE, 256 * 3> palette = rgbPalette(image.header());

    JpegSession<jpeg_compress_struct> session;
    jpeg_compress_struct& info = session.info();
    StreamDestination destination;
    destination.writer = &writer;
    destination.init_destination = initDestination;
    destination.empty_output_buffer = emptyOutputBuffer;
    destination.term_destination = termDestination;

    const std::int32_t width = image.width();
    const std::int32_t height = image.height();
    session.run([&] {
        jpeg().CreateCompress(&info, JPEG_LIB_VERSION, sizeof info);
        info.dest = &destination;
        info.image_width = static_cast<JDIMENSION>(width);
        info.image_height = static_cast<JDIMENSION>(height);
        info.input_components = 3;
        // 8-bit rows are looked up into red, green, blue; 24-bit rows go in as they are held.
        info.in_color_space = rgb ? JCS_EXT_BGR : JCS_RGB;
        jpeg().set_defaults(&info);
        jpeg().set_quality(&info, kQuality, TRUE);
        jpeg().start_compress(&info, TRUE);
        JSAMPARRAY samples = session.sampleRow(info.image_width * 3);
        for (std::int32_t k = 0; k < height; ++k) {
            JSAMPROW row = const_cast<JSAMPROW>(image.row(height - 1 - k));
            if (!rgb) {
                lookUpPalette(row, samples[0], width, palette);
                row = samples[0];
            }
            jpeg().write_scanlines(&info, &row, 1);
        }
        jpeg().finish_compress(&info);
    });
}

} // namespace sumire
