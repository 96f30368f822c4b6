#include "interop/OggVorbisGuard.h"

#include <ogg/ogg.h>
#include <vorbis/codec.h>

#include <algorithm>
#include <cstring>

namespace sumire {

namespace {

constexpr std::size_t kChunk = 4096;
constexpr std::size_t kPageHeaderSize = 27;
constexpr std::string_view kVorbisSignature("\x01"
                                            "vorbis");

// The pages of the file as libogg finds them, fed a chunk at a time, and the packets of the file's first logical
// stream, the one libsndfile decodes: pages of other streams are passed over and none is read past its last page.
class FirstStream {
public:
    explicit FirstStream(std::string_view bytes) : m_bytes(bytes) { ogg_sync_init(&m_sync); }

    ~FirstStream()
    {
        ogg_stream_clear(&m_stream);
        ogg_sync_clear(&m_sync);
    }

    FirstStream(const FirstStream&) = delete;
    FirstStream& operator=(const FirstStream&) = delete;

    // The first packet of the first page, when that page opens a stream.
    bool first(ogg_packet& packet)
    {
        ogg_page page;
        if (!nextPage(page) || !ogg_page_bos(&page)) {
            return false;
        }
        ogg_stream_init(&m_stream, ogg_page_serialno(&page));
        return take(page) && ogg_stream_packetout(&m_stream, &packet) == 1;
    }

    // Whether the packets taken so far fill their pages.
    bool pageEmptied() { return ogg_stream_packetpeek(&m_stream, nullptr) == 0; }

    // The next packet of the stream; false at its end or at a page missing in between.
    bool next(ogg_packet& packet)
    {
        while (true) {
            const int got = ogg_stream_packetout(&m_stream, &packet);
            if (got != 0) {
                return got == 1;
            }
            ogg_page page;
            do {
                if (m_ended || !nextPage(page)) {
                    return false;
                }
            } while (ogg_page_serialno(&page) != m_stream.serialno);
            if (!take(page)) {
                return false;
            }
        }
    }

private:
    bool take(ogg_page& page)
    {
        m_ended = ogg_page_eos(&page) != 0;
        return ogg_stream_pagein(&m_stream, &page) == 0;
    }

    bool nextPage(ogg_page& page)
    {
        while (true) {
            const int got = ogg_sync_pageout(&m_sync, &page);
            if (got == 1) {
                return true;
            }
            if (got < 0) {
                continue;
            }
            if (m_fed == m_bytes.size()) {
                return false;
            }
            const std::size_t count = std::min(kChunk, m_bytes.size() - m_fed);
            char* buffer = ogg_sync_buffer(&m_sync, static_cast<long>(count));
            if (buffer == nullptr) {
                return false;
            }
            std::memcpy(buffer, m_bytes.data() + m_fed, count);
            ogg_sync_wrote(&m_sync, static_cast<long>(count));
            m_fed += count;
        }
    }

    std::string_view m_bytes;
    std::size_t m_fed = 0;
    ogg_sync_state m_sync;
    ogg_stream_state m_stream{};
    bool m_ended = false;
};

// What libvorbis makes of a stream's headers, cleared with it.
class VorbisSetup {
public:
    VorbisSetup()
    {
        vorbis_info_init(&m_info);
        vorbis_comment_init(&m_comment);
    }

    ~VorbisSetup()
    {
        vorbis_comment_clear(&m_comment);
        vorbis_info_clear(&m_info);
    }

    VorbisSetup(const VorbisSetup&) = delete;
    VorbisSetup& operator=(const VorbisSetup&) = delete;

    bool takes(ogg_packet& packet) { return vorbis_synthesis_headerin(&m_info, &m_comment, &packet) == 0; }

private:
    vorbis_info m_info;
    vorbis_comment m_comment;
};

// The first packet of the stream that libsndfile reads as Vorbis, by the same signature.
bool isVorbis(const ogg_packet& packet)
{
    return packet.bytes >= static_cast<long>(kVorbisSignature.size()) &&
           std::memcmp(packet.packet, kVorbisSignature.data(), kVorbisSignature.size()) == 0;
}

// libsndfile reads an Ogg file from its first page and sets up Vorbis only when that page opens a Vorbis stream.
bool vorbisHeadersParse(std::string_view bytes)
{
    FirstStream stream(bytes);
    ogg_packet packet;
    if (!stream.first(packet) || !isVorbis(packet)) {
        return true;
    }
    VorbisSetup setup;
    if (!stream.pageEmptied() || !setup.takes(packet)) {
        return false;
    }
    // The comment and the codebooks.
    for (int header = 0; header < 2; ++header) {
        if (!stream.next(packet) || !setup.takes(packet)) {
            return false;
        }
    }
    return true;
}

// Whether `bytes` begin with what would be the first page of a Vorbis stream, by the page's header and the start of
// its first packet alone.
bool opensVorbis(std::string_view bytes)
{
    if (bytes.size() < kPageHeaderSize || bytes[4] != 0 || (bytes[5] & 0x02) == 0) {
        return false;
    }
    const std::size_t body = kPageHeaderSize + static_cast<unsigned char>(bytes[26]);
    return body < bytes.size() && bytes.substr(body).starts_with(kVorbisSignature);
}

// Behind an ID3 tag libsndfile looks for an Ogg page where the tag's length leads it, not always at the end of the
// tag, and never opens an Ogg file so tagged: such a file is no sound once anything in it might open a Vorbis stream.
bool tagHidesVorbis(std::string_view bytes)
{
    for (std::size_t at = bytes.find("OggS"); at != std::string_view::npos; at = bytes.find("OggS", at + 1)) {
        if (opensVorbis(bytes.substr(at))) {
            return true;
        }
    }
    return false;
}

} // namespace

bool OggVorbisGuard::admits(std::string_view bytes)
{
    if (bytes.starts_with("OggS")) {
        return vorbisHeadersParse(bytes);
    }
    return !bytes.starts_with("ID3") || !tagHidesVorbis(bytes);
}

} // namespace sumire
