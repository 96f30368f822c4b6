// Decodes and encodes a 1-megapixel JPEG through Image and through libjpeg used directly, on the same data,
// and prints the time per operation of each and their ratio. Build in Release for figures worth reading.

#include "bench/DirectJpeg.h"
#include "content/Image.h"
#include "storage/DataReader.h"
#include "storage/MemoryWriter.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <jpeglib.h>
#include <vector>

using namespace sumire;
using sumire::bench::decodeDirectly;

namespace {

constexpr int kSide = 1024;
constexpr int kRounds = 30;

using Bytes = std::vector<unsigned char>;

// Reads a JPEG held in memory, as a book's window hands one to Image.
class BytesReader : public DataReader {
public:
    explicit BytesReader(const Bytes& bytes) : m_bytes(bytes) {}
    void Close() override {}
    std::uint32_t Read(void* buffer, std::uint32_t count) override
    {
        const std::size_t n = std::min<std::size_t>(count, m_bytes.size() - m_position);
        std::memcpy(buffer, m_bytes.data() + m_position, n);
        m_position += n;
        return static_cast<std::uint32_t>(n);
    }
    std::uint32_t GetLength() override { return static_cast<std::uint32_t>(m_bytes.size()); }
    std::uint32_t Seek(std::uint32_t position) override { return static_cast<std::uint32_t>(m_position = position); }

private:
    const Bytes& m_bytes;
    std::size_t m_position = 0;
};

// A photograph-like picture: smooth shades with some grain, as RGB samples, top row first.
Bytes picture()
{
    Bytes rgb(std::size_t{kSide} * kSide * 3);
    unsigned seed = 12345;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            seed = seed * 1103515245 + 12345;
            const int grain = static_cast<int>(seed >> 28) - 8;
            unsigned char* p = &rgb[(std::size_t(y) * kSide + x) * 3];
            p[0] = static_cast<unsigned char>(std::clamp(x / 4 + grain, 0, 255));
            p[1] = static_cast<unsigned char>(std::clamp(y / 4 + grain, 0, 255));
            p[2] = static_cast<unsigned char>(std::clamp((x + y) / 8 + 64 + grain, 0, 255));
        }
    }
    return rgb;
}

Bytes encodeDirectly(const Bytes& rgb)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr error{};
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = kSide;
    info.image_height = kSide;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 75, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(&rgb[std::size_t(info.next_scanline) * kSide * 3]);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    Bytes jpeg(buffer, buffer + size);
    std::free(buffer);
    return jpeg;
}

double milliseconds(const std::function<void()>& call)
{
    const auto start = std::chrono::steady_clock::now();
    call();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Runs the two calls in turn, round after round, and prints the best time of each: on a machine shared
// with other work the best round is the one least disturbed.
void compare(const char* what, const std::function<void()>& ours, const std::function<void()>& direct)
{
    double bestOurs = 1e30;
    double bestDirect = 1e30;
    for (int i = 0; i < kRounds; ++i) {
        bestOurs = std::min(bestOurs, milliseconds(ours));
        bestDirect = std::min(bestDirect, milliseconds(direct));
    }
    std::printf("%-7s Image %8.2f ms   libjpeg %8.2f ms   ratio %.2f\n", what, bestOurs, bestDirect,
                bestOurs / bestDirect);
}

} // namespace

int main()
{
    const Bytes rgb = picture();
    const Bytes jpeg = encodeDirectly(rgb);
    std::printf("%d x %d pixels, JPEG of %zu bytes, best of %d rounds\n", kSide, kSide, jpeg.size(), kRounds);

    Image image;
    Bytes decoded;
    compare(
        "decode",
        [&] {
            BytesReader reader(jpeg);
            image.Load(Image::kFormatJpeg, reader);
        },
        [&] { decodeDirectly(jpeg, decoded); });
    compare(
        "encode",
        [&] {
            MemoryWriter writer;
            writer.Open(8192);
            image.Save(Image::kFormatJpeg, writer);
        },
        [&] { encodeDirectly(rgb); });
    return 0;
}
