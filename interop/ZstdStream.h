#pragma once

#include "interop/ByteBudget.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

struct ZSTD_DCtx_s;

namespace sumire {

// Unpacks zstd frames as their bytes arrive, each piece through a sink, counted against a budget; the window a
// frame may ask for is capped, so that its memory is bounded too.
class ZstdStream {
public:
    using Sink = std::function<void(const char* bytes, std::size_t count)>;

    // `stream` counts what comes out; `entry` names the entry in messages.
    ZstdStream(ByteBudget::Stream stream, std::string entry, Sink sink);
    ~ZstdStream();
    ZstdStream(const ZstdStream&) = delete;
    ZstdStream& operator=(const ZstdStream&) = delete;

    // Raises DeckError DamagedEntry for bytes that are no zstd frame, and the budget's errors.
    void write(const char* bytes, std::size_t count);
    // Raises DamagedEntry when the last frame is cut short or there was none.
    void finish();

private:
    ZSTD_DCtx_s* m_context;
    ByteBudget::Stream m_stream;
    std::string m_entry;
    Sink m_sink;
    std::vector<char> m_out;
    bool m_frameOpen = false;
    bool m_any = false;
};

} // namespace sumire
