/*
 * Decompresses zstd data that arrives in pieces of any size. The caller gives each piece to
 * write() and calls finish() once after the last, since only then can a cut-off frame be told from
 * one still arriving. The context keeps its state between calls, and m_out is reused for each
 * piece of output.
 */
#include "interop/ZstdStream.h"

#include "interop/DeckError.h"

#include <zstd.h>

namespace sumire {

namespace {

// 128 MiB, zstd's own default for streams: what the collections of real decks stay far below.
constexpr int kWindowLogMax = 27;

} // namespace

ZstdStream::ZstdStream(ByteBudget::Stream stream, std::string entry, Sink sink)
    : m_context(ZSTD_createDCtx()),
      m_stream(std::move(stream)),
      m_entry(std::move(entry)),
      m_sink(std::move(sink)),
      m_out(ZSTD_DStreamOutSize())
{
    // Checked here because a throwing constructor runs no destructor, and there is nothing to free
    // yet.
    if (!m_context) {
        throw std::bad_alloc();
    }
    ZSTD_DCtx_setParameter(m_context, ZSTD_d_windowLogMax, kWindowLogMax);
}

ZstdStream::~ZstdStream()
{
    ZSTD_freeDCtx(m_context);
}

void ZstdStream::write(const char* bytes, std::size_t count)
{
    ZSTD_inBuffer in{bytes, count, 0};
    while (in.pos < in.size) {
        ZSTD_outBuffer out{m_out.data(), m_out.size(), 0};
        const std::size_t result = ZSTD_decompressStream(m_context, &out, &in);
        if (ZSTD_isError(result)) {
            throw DeckError(DeckError::DamagedEntry, ErrorCause{.file = m_entry});
        }
        m_any = true;
        // Zero means that a frame is complete and fully given out. Input left after it starts
        // another frame, so several in a row are read as one stream.
        m_frameOpen = result != 0;
        if (out.pos > 0) {
            m_stream.take(out.pos);
            m_sink(m_out.data(), out.pos);
        }
    }
}

void ZstdStream::finish()
{
    // The output buffer may hold more of the last frame than one call gave.
    while (m_frameOpen) {
        ZSTD_inBuffer in{nullptr, 0, 0};
        ZSTD_outBuffer out{m_out.data(), m_out.size(), 0};
        const std::size_t result = ZSTD_decompressStream(m_context, &out, &in);
        // Without new input, a call that yields nothing proves that the frame lacks its end; going
        // on would loop forever.
        if (ZSTD_isError(result) || out.pos == 0) {
            throw DeckError(DeckError::DamagedEntry, ErrorCause{.file = m_entry});
        }
        m_frameOpen = result != 0;
        m_stream.take(out.pos);
        m_sink(m_out.data(), out.pos);
    }
    if (!m_any) {
        throw DeckError(DeckError::DamagedEntry, ErrorCause{.file = m_entry});
    }
}

} // namespace sumire
