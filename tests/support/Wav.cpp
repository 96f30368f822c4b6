/*
 * Assembles a WAV file in memory: a 44-byte header, then the samples. The two put overloads append
 * tags and numbers in file order, so the order of the calls is the layout.
 */
#include "support/Wav.h"

#include <string_view>

namespace sumire::test {

namespace {

void put(Bytes& bytes, std::string_view tag)
{
    bytes.insert(bytes.end(), tag.begin(), tag.end());
}

// Writes the lowest byte first: 8000 in four bytes becomes 40 1F 00 00.
void put(Bytes& bytes, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

} // namespace

Bytes makeWav(const WavFormat& format, std::uint32_t frames)
{
    // Bytes in a frame: 1 for mono 8-bit, 4 for stereo 16-bit.
    const std::uint32_t blockAlign = format.channels * format.bitsPerSample / 8u;
    const std::uint32_t dataSize = frames * blockAlign;
    Bytes bytes;
    bytes.reserve(44 + std::size_t{dataSize});
    put(bytes, "RIFF");
    // Counts all that follows this field: 100 data bytes give 136, the file's 144 less 8.
    put(bytes, 4 + (8 + 16) + (8 + dataSize), 4);
    put(bytes, "WAVE");
    put(bytes, "fmt ");
    put(bytes, 16, 4);
    put(bytes, format.formatTag, 2);
    put(bytes, format.channels, 2);
    put(bytes, format.sampleRate, 4);
    put(bytes, format.sampleRate * blockAlign, 4);
    put(bytes, blockAlign, 2);
    put(bytes, format.bitsPerSample, 2);
    put(bytes, "data");
    put(bytes, dataSize, 4);
    // The level flips every 20 frames, which at 8000 frames a second makes a 200 Hz wave.
    for (std::uint32_t i = 0; i < dataSize; ++i) {
        // 8-bit samples are unsigned around 0x80; wider ones are signed, so their high byte swings around 0.
        const bool high = (i / blockAlign / 20) % 2 == 0;
        bytes.push_back(
            static_cast<std::uint8_t>(format.bitsPerSample == 8 ? (high ? 0x90 : 0x70) : (high ? 0x08 : 0xF8)));
    }
    return bytes;
}

} // namespace sumire::test
