#include "content/JpegFrame.h"

#include "content/Image.h"

#include <algorithm>
#include <array>
#include <optional>

namespace sumire {

namespace {

enum Marker : std::uint8_t {
    kTem = 0x01,
    kSof0 = 0xC0,
    kSof1 = 0xC1,
    kSof2 = 0xC2,
    kSof9 = 0xC9,
    kSof10 = 0xCA,
    kRst0 = 0xD0,
    kRst7 = 0xD7,
    kSoi = 0xD8,
    kEoi = 0xD9,
    kSos = 0xDA,
    kApp0 = 0xE0,
    kApp15 = 0xEF,
    kCom = 0xFE,
};

// What the library reads: 8-bit samples, at most 65500 pixels a side, 10 components sampled 1 to 4 times.
constexpr std::uint8_t kPrecision = 8;
constexpr std::int32_t kMaxDimension = 65500;
constexpr std::int32_t kMaxComponents = 10;
constexpr std::uint8_t kMaxSampling = 4;

// The bytes of a reader one at a time, through a buffer; data that ends inside the headers is damaged.
class ByteSource {
public:
    explicit ByteSource(DataReader& reader) : m_reader(reader) {}

    std::uint8_t next()
    {
        fill();
        return m_buffer[m_position++];
    }
    std::int32_t word()
    {
        const std::int32_t high = next();
        return high << 8 | next();
    }
    void skip(std::uint32_t count)
    {
        while (count > 0) {
            fill();
            const std::uint32_t step = std::min(count, m_count - m_position);
            m_position += step;
            count -= step;
        }
    }

private:
    void fill()
    {
        if (m_position < m_count) {
            return;
        }
        m_count = m_reader.Read(m_buffer.data(), static_cast<std::uint32_t>(m_buffer.size()));
        m_position = 0;
        if (m_count == 0) {
            throw Image::Error(Image::BadData);
        }
    }

    DataReader& m_reader;
    std::array<std::uint8_t, 4096> m_buffer;
    std::uint32_t m_count = 0;
    std::uint32_t m_position = 0;
};

[[noreturn]] void refuse()
{
    throw Image::Error(Image::LoadFailed);
}

// The next marker: bytes before its 0xFF and fill bytes are passed over, and 0xFF 0x00 is no marker, as the
// library has it.
std::uint8_t nextMarker(ByteSource& in)
{
    for (;;) {
        while (in.next() != 0xFF) {
        }
        std::uint8_t marker = in.next();
        while (marker == 0xFF) {
            marker = in.next();
        }
        if (marker != 0) {
            return marker;
        }
    }
}

bool isReadFrame(std::uint8_t marker)
{
    return marker == kSof0 || marker == kSof1 || marker == kSof2 || marker == kSof9 || marker == kSof10;
}

// Markers with a length and contents passed over here: tables, restart interval, number of lines,
// application data and comments.
bool isSkipped(std::uint8_t marker)
{
    return marker == 0xC4 || marker == 0xCC || marker == 0xDB || marker == 0xDC || marker == 0xDD ||
           (marker >= kApp0 && marker <= kApp15) || marker == kCom;
}

JpegFrame readFrameHeader(ByteSource& in)
{
    const std::int32_t length = in.word();
    const std::uint8_t precision = in.next();
    JpegFrame frame;
    frame.height = in.word();
    frame.width = in.word();
    frame.components = in.next();
    if (frame.height == 0 || frame.width == 0 || frame.components == 0 || length != 8 + 3 * frame.components) {
        refuse();
    }
    if (precision != kPrecision || frame.height > kMaxDimension || frame.width > kMaxDimension ||
        frame.components > kMaxComponents) {
        refuse();
    }
    for (std::int32_t i = 0; i < frame.components; ++i) {
        in.next();
        const std::uint8_t sampling = in.next();
        const std::uint8_t horizontal = sampling >> 4;
        const std::uint8_t vertical = sampling & 0x0F;
        if (horizontal == 0 || horizontal > kMaxSampling || vertical == 0 || vertical > kMaxSampling) {
            refuse();
        }
        in.next();
    }
    return frame;
}

} // namespace

JpegFrame JpegFrame::read(DataReader& reader)
{
    ByteSource in(reader);
    if (in.next() != 0xFF || in.next() != kSoi) {
        refuse();
    }
    std::optional<JpegFrame> frame;
    for (;;) {
        const std::uint8_t marker = nextMarker(in);
        if (isReadFrame(marker)) {
            if (frame) {
                refuse();
            }
            frame = readFrameHeader(in);
        } else if (marker == kSos) {
            if (!frame) {
                refuse();
            }
            return *frame;
        } else if (isSkipped(marker)) {
            const std::int32_t length = in.word();
            in.skip(static_cast<std::uint32_t>(std::max(length - 2, 0)));
        } else if ((marker < kRst0 || marker > kRst7) && marker != kTem) {
            // A second start of image, an end of image before any scan, a frame the library does not
            // read, or a marker it does not know.
            refuse();
        }
    }
}

} // namespace sumire
