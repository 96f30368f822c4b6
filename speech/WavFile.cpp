/*
 * Converts between samples and WAV bytes, building and parsing the little-endian fields byte by
 * byte, so the result does not depend on the machine's byte order. write() lays down a fixed
 * header and the samples; read() walks the chunks of files that may hold others besides.
 */
#include "speech/WavFile.h"

#include <cstring>
#include <string_view>

namespace sumire {

namespace {

void putWord(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

void putTag(std::vector<std::uint8_t>& out, std::string_view tag)
{
    out.insert(out.end(), tag.begin(), tag.end());
}

// Goes from the highest byte down, so 34 12 reads as 0x1234. The caller makes sure that `size`
// bytes are there.
std::uint32_t wordAt(std::span<const std::uint8_t> bytes, std::size_t pos, int size)
{
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = (value << 8) | bytes[pos + static_cast<std::size_t>(i)];
    }
    return value;
}

bool tagAt(std::span<const std::uint8_t> bytes, std::size_t pos, std::string_view tag)
{
    return std::memcmp(bytes.data() + pos, tag.data(), 4) == 0;
}

} // namespace

std::vector<std::uint8_t> WavFile::write(const Pcm& pcm)
{
    constexpr std::uint32_t kHeader = 44;
    const auto dataBytes = static_cast<std::uint32_t>(pcm.samples.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(kHeader + dataBytes);
    putTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field: two samples make 4 data bytes, a size
    // of 40 and a file of 48 bytes.
    putWord(out, kHeader - 8 + dataBytes, 4);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    putWord(out, 16, 4);
    putWord(out, 1, 2); // PCM
    putWord(out, 1, 2); // one channel
    putWord(out, static_cast<std::uint32_t>(pcm.rate), 4);
    // Bytes a second, then bytes a frame and bits a sample.
    putWord(out, static_cast<std::uint32_t>(pcm.rate) * 2, 4);
    putWord(out, 2, 2);
    putWord(out, 16, 2);
    putTag(out, "data");
    putWord(out, dataBytes, 4);
    for (const std::int16_t sample : pcm.samples) {
        putWord(out, static_cast<std::uint16_t>(sample), 2);
    }
    return out;
}

std::optional<Pcm> WavFile::read(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < 12 || !tagAt(bytes, 0, "RIFF") || !tagAt(bytes, 8, "WAVE")) {
        return std::nullopt;
    }
    std::uint32_t channels = 0;
    Pcm pcm;
    for (std::size_t pos = 12; pos + 8 <= bytes.size();) {
        const std::uint32_t size = wordAt(bytes, pos + 4, 4);
        const std::size_t body = pos + 8;
        // A chunk that claims more than the file holds is cut to what is there, so a recording
        // broken off early still gives its samples.
        const std::size_t available = std::min<std::size_t>(size, bytes.size() - body);
        if (tagAt(bytes, pos, "fmt ")) {
            if (available < 16 || wordAt(bytes, body, 2) != 1 || wordAt(bytes, body + 14, 2) != 16) {
                return std::nullopt;
            }
            channels = wordAt(bytes, body + 2, 2);
            pcm.rate = static_cast<std::int32_t>(wordAt(bytes, body + 4, 4));
        } else if (tagAt(bytes, pos, "data")) {
            // The format must come before the data; until then `channels` is 0.
            if (channels == 0 || pcm.rate <= 0) {
                return std::nullopt;
            }
            const std::size_t frame = 2 * static_cast<std::size_t>(channels);
            pcm.samples.reserve(available / frame);
            // Steps by whole frames and takes the first channel of each; with two channels, 7
            // bytes give one sample and the rest is dropped.
            for (std::size_t at = body; at + frame <= body + available; at += frame) {
                pcm.samples.push_back(static_cast<std::int16_t>(wordAt(bytes, at, 2)));
            }
            return pcm;
        }
        // Chunks are padded to an even length.
        pos = body + available + (size & 1);
    }
    return std::nullopt;
}

} // namespace sumire
