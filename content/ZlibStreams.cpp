#include "content/ZlibStreams.h"

#include <new>

namespace sumire {

namespace {

// zlib's states come from operator new like the rest of the program's memory, so that they show wherever
// the program's allocations are watched.
voidpf allocate(voidpf, uInt items, uInt size)
{
    return ::operator new (std::size_t{items} * size, std::nothrow);
}

void release(voidpf, voidpf memory)
{
    ::operator delete(memory);
}

void useOurAllocator(z_stream& stream)
{
    stream.zalloc = allocate;
    stream.zfree = release;
    stream.opaque = Z_NULL;
}

} // namespace

ZlibStreams& ZlibStreams::ofThisThread()
{
    thread_local ZlibStreams streams;
    return streams;
}

ZlibStreams::~ZlibStreams()
{
    if (m_deflateReady) {
        deflateEnd(&m_deflate);
    }
    if (m_inflateReady) {
        inflateEnd(&m_inflate);
    }
}

bool ZlibStreams::deflateReady()
{
    if (m_deflateReady) {
        return deflateReset(&m_deflate) == Z_OK;
    }
    useOurAllocator(m_deflate);
    m_deflateReady = deflateInit(&m_deflate, Z_DEFAULT_COMPRESSION) == Z_OK;
    return m_deflateReady;
}

bool ZlibStreams::inflateReady()
{
    if (m_inflateReady) {
        return inflateReset(&m_inflate) == Z_OK;
    }
    useOurAllocator(m_inflate);
    m_inflate.next_in = Z_NULL;
    m_inflate.avail_in = 0;
    m_inflateReady = inflateInit(&m_inflate) == Z_OK;
    return m_inflateReady;
}

std::optional<std::uint32_t> ZlibStreams::compress(const std::uint8_t* data, std::uint32_t size, std::uint8_t* out,
                                                   std::uint32_t capacity)
{
    if (!deflateReady()) {
        return std::nullopt;
    }
    m_deflate.next_in = const_cast<Bytef*>(data);
    m_deflate.avail_in = size;
    m_deflate.next_out = out;
    m_deflate.avail_out = capacity;
    if (deflate(&m_deflate, Z_FINISH) != Z_STREAM_END) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(m_deflate.total_out);
}

bool ZlibStreams::uncompress(const std::uint8_t* stream, std::uint32_t length, std::uint8_t* out, std::uint32_t size)
{
    if (!inflateReady()) {
        return false;
    }
    m_inflate.next_in = const_cast<Bytef*>(stream);
    m_inflate.avail_in = length;
    m_inflate.next_out = out;
    m_inflate.avail_out = size;
    // With the whole stream and room for all of it at hand, Z_FINISH spares inflate its sliding window.
    return inflate(&m_inflate, Z_FINISH) == Z_STREAM_END && m_inflate.total_out == size;
}

} // namespace sumire
