/*
 * Holds one picture as decoded pixels, as a JPEG's stored bytes or as a bare measured header, and
 * moves it between streams and these forms. A load clears the image first, then picks a codec by
 * format number; the codec describes the picture with setHeader and, where it decodes, takes
 * memory with CreateBitmap. setHeader drops whatever the image held before, so it has to come
 * before the pixels, the stored bytes or the measured mark are set. The free functions at the end
 * choose a format number from leading bytes or from a file name.
 */
#include "content/Image.h"

#include "content/AsciiCase.h"
#include "content/BmpCodec.h"
#include "content/ContentRestore.h"
#include "content/ImagePlugins.h"
#include "content/JpegCodec.h"
#include "content/PngCodec.h"
#include "storage/MemoryReader.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <new>
#include <string_view>

namespace sumire {

namespace {

// Indexed by the value of Image::Code, so the texts stand in the order of the enumerators:
// CmykJpeg is 9 and finds the tenth text. A new code needs its text at the same position.
const char* const kMessages[] = {
    "画像が設定されていません。",
    "不明な画像形式です。",
    "データの読み込みに失敗しました。",
    "データの出力に失敗しました。",
    "データが違います。",
    "未サポートの画像形式です。",
    "ロードに失敗しました。",
    "セーブに失敗しました。",
    "メモリが不足しました。",
    "CMYK の JPEG には対応していません。画像ソフトで RGB の JPEG か PNG に保存し直してください。",
    "画像が大きすぎます。画素のデータは 256 MB (24 ビットの画像で約 8900 万画素、9000×9000 ほど) までです。",
};
static_assert(unlessFuzzing(Image::kMaxPixelBytes == std::uint64_t{256} << 20, true),
              "the message names the largest picture");

// Everything `reader` holds from its position on.
std::vector<std::uint8_t> remainingBytes(DataReader& reader)
{
    std::vector<std::uint8_t> bytes;
    try {
        bytes.resize(reader.GetLength());
    } catch (const std::bad_alloc&) {
        throw Image::Error(Image::OutOfMemory);
    }
    // Cut down to the count Read returned, so that no zero bytes left from the first resize pass
    // for JPEG data.
    bytes.resize(reader.Read(bytes.data(), static_cast<std::uint32_t>(bytes.size())));
    return bytes;
}

} // namespace

const char* messageOf(Image::Code code)
{
    return messageIn(kMessages, code);
}

void Image::Load(std::int32_t format, DataReader& reader)
{
    Clear();
    restoreOrEmpty(*this, ReadFailed, [&] {
        switch (format) {
        case kFormatBmp:
            BmpCodec::LoadBmp(*this, reader);
            break;
        case kFormatPng:
            PngCodec::LoadPng(*this, reader);
            break;
        case kFormatJpeg:
            JpegCodec::LoadJpeg(*this, reader);
            break;
        case kFormatPlugin:
            ImagePlugins::LoadWithPlugin(*this, reader);
            break;
        default:
            throw Error(UnknownFormat);
        }
    });
}

void Image::LoadStored(std::int32_t format, DataReader& reader)
{
    loadUndecoded(format, reader, [&] {
        std::vector<std::uint8_t> bytes = remainingBytes(reader);
        MemoryReader jpeg(bytes);
        JpegCodec::MeasureJpeg(*this, jpeg);
        // Moved in last: setHeader empties m_stored, and `jpeg` reads from `bytes` until the
        // measuring is done. If measuring throws, nothing has been stored.
        m_stored = std::move(bytes);
    });
}

void Image::LoadMeasured(std::int32_t format, DataReader& reader)
{
    loadUndecoded(format, reader, [&] {
        JpegCodec::ReadJpegHeader(*this, reader);
        // Set after the header is read, because setHeader resets the mark.
        m_measuredOnly = true;
    });
}

// Only a JPEG can be known without decoding it; any other picture is loaded whole.
void Image::loadUndecoded(std::int32_t format, DataReader& reader, const std::function<void()>& readJpeg)
{
    if (format != kFormatJpeg) {
        Load(format, reader);
        return;
    }
    Clear();
    restoreOrEmpty(*this, ReadFailed, readJpeg);
}

void Image::Save(std::int32_t format, DataWriter& writer) const
{
    if (!hasImage()) {
        throw Error(NotSet);
    }
    // A measured image has no bytes to write in any format, and a stored one has no pixels to
    // encode, so it can go out as JPEG alone.
    if (m_measuredOnly || (isStoredOnly() && format != kFormatJpeg)) {
        throw Error(Unsupported);
    }
    try {
        if (isStoredOnly()) {
            writer.Write(m_stored.data(), static_cast<std::uint32_t>(m_stored.size()));
            return;
        }
        switch (format) {
        case kFormatBmp:
            BmpCodec::SaveBmp(*this, writer);
            break;
        case kFormatPng:
            PngCodec::SavePng(*this, writer);
            break;
        case kFormatJpeg:
            JpegCodec::SaveJpeg(*this, writer);
            break;
        default:
            throw Error(UnknownFormat);
        }
    } catch (const DataStream::Error&) {
        // Stream errors alone are translated; an Image::Error from the switch, such as
        // UnknownFormat for kFormatPlugin, reaches the caller as it is.
        throw Error(WriteFailed);
    }
}

void Image::Clear()
{
    setHeader(BitmapInfo());
}

void Image::setHeader(BitmapInfo header)
{
    // Pixels, stored bytes and the measured mark all belong to the previous header. Dropping them
    // together keeps hasImage and row from mixing an old picture with a new size.
    m_pixels.reset();
    m_stored = {};
    m_measuredOnly = false;
    m_header = std::move(header);
}

void Image::CreateBitmap(Writes writes)
{
    // The old pixels go before the check, so a refused header leaves no pixel memory behind, and
    // old and new memory are never held at once.
    m_pixels.reset();
    checkHeader();
    const auto size = static_cast<std::size_t>(m_header.imageSize());
    // The trailing () zeroes the array; without it the bytes are indeterminate, which is
    // acceptable only where the reader fills every row. With nothrow a failed allocation gives
    // null and is raised below as LoadFailed.
    m_pixels.reset(writes == Writes::EveryPixel ? new (std::nothrow) std::uint8_t[size]
                                                : new (std::nothrow) std::uint8_t[size]());
    if (!m_pixels) {
        throw Error(LoadFailed);
    }
    if (writes == Writes::EveryPixel) {
        zeroRowPadding();
    }
}

void Image::checkHeader() const
{
    const BitmapInfo& info = m_header;
    const bool drawable =
        !info.empty() && info.width() > 0 && info.height() > 0 && (info.bitCount() == 8 || info.bitCount() == 24);
    if (!drawable) {
        throw Error(LoadFailed);
    }
    // A 24-bit picture of 9000×9000 has rows of 27000 bytes, 243000000 in all, and passes the
    // usual limit of 268435456.
    if (info.imageSize() > kMaxPixelBytes) {
        throw Error(TooLarge);
    }
}

void Image::zeroRowPadding()
{
    // At 24 bits a row 5 pixels wide uses 15 bytes of a 16-byte stride, leaving 1 to clear; at 8
    // bits it uses 5 of 8, leaving 3.
    const std::size_t used = std::size_t(width()) * bitCount() / 8;
    const std::size_t padding = stride() - used;
    if (padding == 0) {
        return;
    }
    for (std::int32_t y = 0; y < height(); ++y) {
        std::memset(row(y) + used, 0, padding);
    }
}

std::int32_t Image::width() const
{
    return m_header.empty() ? 0 : m_header.width();
}

std::int32_t Image::height() const
{
    return m_header.empty() ? 0 : m_header.height();
}

std::int32_t Image::bitCount() const
{
    return m_header.empty() ? 0 : m_header.bitCount();
}

std::uint32_t Image::stride() const
{
    return m_header.empty() ? 0 : static_cast<std::uint32_t>(m_header.stride());
}

std::uint8_t* Image::row(std::int32_t row)
{
    // The row number is widened before multiplying, so the offset is computed in std::size_t.
    return m_pixels.get() + std::size_t(row) * stride();
}

const std::uint8_t* Image::row(std::int32_t row) const
{
    return m_pixels.get() + std::size_t(row) * stride();
}

std::int32_t ImageFormatFromContent(const std::uint8_t* bytes, std::size_t size)
{
    // The size is tested first, so a short input is never read past its end. The cast matters
    // where char is signed: 0x89 would otherwise compare as a negative number and match no byte.
    const auto startsWith = [&](std::string_view magic) {
        return size >= magic.size() && std::equal(magic.begin(), magic.end(), bytes, [](char m, std::uint8_t b) {
                   return static_cast<std::uint8_t>(m) == b;
               });
    };
    if (startsWith("BM")) {
        return Image::kFormatBmp;
    }
    if (startsWith("\x89PNG\r\n\x1A\n")) {
        return Image::kFormatPng;
    }
    if (startsWith("\xFF\xD8\xFF")) {
        return Image::kFormatJpeg;
    }
    return Image::kFormatPlugin;
}

std::int32_t ImageFormatFromContent(DataReader& reader)
{
    // Eight bytes suffice for the longest signature, that of PNG. A shorter file passes on its
    // smaller count.
    std::uint8_t bytes[8] = {};
    reader.Seek(0);
    const std::uint32_t got = reader.Read(bytes, sizeof bytes);
    reader.Seek(0);
    return ImageFormatFromContent(bytes, got);
}

std::int32_t ImageFormatFromPath(const std::string& path)
{
    // The last dot counts: "a.b.PNG" is a PNG, while "name." has an empty extension and goes to
    // the plug-ins.
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos) {
        return 0;
    }
    const std::string_view extension = std::string_view(path).substr(dot + 1);
    if (equalsIgnoringAsciiCase(extension, "bmp")) {
        return Image::kFormatBmp;
    }
    if (equalsIgnoringAsciiCase(extension, "png")) {
        return Image::kFormatPng;
    }
    if (equalsIgnoringAsciiCase(extension, "jpg") || equalsIgnoringAsciiCase(extension, "jpeg")) {
        return Image::kFormatJpeg;
    }
    return Image::kFormatPlugin;
}

} // namespace sumire
