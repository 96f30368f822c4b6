#pragma once

#include <cstdint>
#include <optional>
#include <zlib.h>

namespace sumire {

// zlib's compress and uncompress over one deflate and one inflate state per thread, reset between uses
// instead of made anew: a fresh deflate state takes about 256 KiB, far more than most texts. The bytes
// written are exactly those of compress (the default level, the zlib wrapper).
class ZlibStreams {
public:
    static ZlibStreams& ofThisThread();

    ~ZlibStreams();
    ZlibStreams(const ZlibStreams&) = delete;
    ZlibStreams& operator=(const ZlibStreams&) = delete;

    // Deflates `size` bytes into `out`; the length of the stream, or nothing when it does not fit in
    // `capacity` bytes (or zlib has no memory).
    std::optional<std::uint32_t> compress(const std::uint8_t* data, std::uint32_t size, std::uint8_t* out,
                                          std::uint32_t capacity);
    // Whether the `length` bytes at `stream` begin with one whole zlib stream that inflates to exactly
    // `size` bytes, which are then in `out`.
    bool uncompress(const std::uint8_t* stream, std::uint32_t length, std::uint8_t* out, std::uint32_t size);

private:
    ZlibStreams() = default;
    bool deflateReady();
    bool inflateReady();

    z_stream m_deflate{};
    z_stream m_inflate{};
    bool m_deflateReady = false;
    bool m_inflateReady = false;
};

} // namespace sumire
