#include "interop/SoundDecoder.h"
#include "interop/OggVorbisGuard.h"

#include <sndfile.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <cstring>
#include <vector>

namespace sumire {

namespace {

constexpr std::size_t kHeaderSize = 44;
constexpr sf_count_t kFramesPerRead = 4096;
// The first room for a sound that does not tell its length: a few seconds of speech.
constexpr std::uint64_t kUnknownLengthRoom = 256 * 1024;

struct SndfileClose {
    void operator()(SNDFILE* file) const { sf_close(file); }
};

// The file's bytes as libsndfile reads a file: its position may stand past the end, where reads give nothing.
class MemorySource {
public:
    explicit MemorySource(std::string_view bytes) : m_bytes(bytes) {}

    static SF_VIRTUAL_IO io() { return {&length, &seek, &read, &write, &tell}; }

private:
    static MemorySource& of(void* self) { return *static_cast<MemorySource*>(self); }

    static sf_count_t length(void* self) { return static_cast<sf_count_t>(of(self).m_bytes.size()); }
    static sf_count_t tell(void* self) { return of(self).m_position; }
    static sf_count_t write(const void*, sf_count_t, void*) { return 0; }

    static sf_count_t seek(sf_count_t offset, int whence, void* self)
    {
        MemorySource& source = of(self);
        sf_count_t base = 0;
        switch (whence) {
        case SEEK_SET:
            break;
        case SEEK_CUR:
            base = source.m_position;
            break;
        case SEEK_END:
            base = static_cast<sf_count_t>(source.m_bytes.size());
            break;
        default:
            return -1;
        }
        sf_count_t position = 0;
        if (__builtin_add_overflow(base, offset, &position) || position < 0) {
            return -1;
        }
        source.m_position = position;
        return position;
    }

    static sf_count_t read(void* into, sf_count_t count, void* self)
    {
        MemorySource& source = of(self);
        const auto size = static_cast<sf_count_t>(source.m_bytes.size());
        if (count <= 0 || source.m_position >= size) {
            return 0;
        }
        const sf_count_t got = std::min(count, size - source.m_position);
        std::memcpy(into, source.m_bytes.data() + source.m_position, static_cast<std::size_t>(got));
        source.m_position += got;
        return got;
    }

    std::string_view m_bytes;
    sf_count_t m_position = 0;
};

void put16(std::uint8_t* at, std::uint32_t value)
{
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}

void put32(std::uint8_t* at, std::uint32_t value)
{
    put16(at, value);
    put16(at + 2, value >> 16);
}

std::array<std::uint8_t, kHeaderSize> waveHeader(int channels, int rate, std::uint32_t dataSize)
{
    std::array<std::uint8_t, kHeaderSize> header{'R', 'I', 'F', 'F', 0,   0,   0,  0, 'W', 'A',
                                                 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0,   0};
    put32(&header[4], static_cast<std::uint32_t>(kHeaderSize - 8) + dataSize);
    put16(&header[20], 1);
    put16(&header[22], static_cast<std::uint32_t>(channels));
    put32(&header[24], static_cast<std::uint32_t>(rate));
    put32(&header[28], static_cast<std::uint32_t>(rate * channels * 2));
    put16(&header[32], static_cast<std::uint32_t>(channels * 2));
    put16(&header[34], 16);
    header[36] = 'd';
    header[37] = 'a';
    header[38] = 't';
    header[39] = 'a';
    put32(&header[40], dataSize);
    return header;
}

// The WAV file being written, the header's room first. Its memory is sized from the length the sound tells, so
// that a long sound is written once and not copied as it grows; a length told wrong costs a copy, never more
// memory than the limit.
class WaveMemory {
public:
    WaveMemory(std::uint64_t expected, std::uint64_t limit) : m_limit(limit) { resize(std::min(expected, limit)); }

    // False, having taken nothing, when the file would pass the limit.
    bool append(const void* bytes, std::size_t count)
    {
        if (m_size + count > m_limit) {
            return false;
        }
        if (m_size + count > m_capacity) {
            resize(std::min(std::max(m_capacity * 2, m_size + count), m_limit));
        }
        std::memcpy(m_bytes.get() + m_size, bytes, count);
        m_size += count;
        return true;
    }

    std::uint64_t size() const { return m_size; }

    // The file of size() bytes with `header` laid in front, in memory no larger than it needs but for a little.
    std::unique_ptr<std::uint8_t[]> finish(const std::array<std::uint8_t, kHeaderSize>& header)
    {
        std::memcpy(m_bytes.get(), header.data(), header.size());
        if (m_capacity - m_size > m_size / 4) {
            resize(m_size);
        }
        return std::move(m_bytes);
    }

private:
    void resize(std::uint64_t capacity)
    {
        capacity = std::max<std::uint64_t>(capacity, kHeaderSize);
        auto bytes = std::make_unique_for_overwrite<std::uint8_t[]>(capacity);
        if (m_bytes) {
            std::memcpy(bytes.get(), m_bytes.get(), m_size);
        }
        m_bytes = std::move(bytes);
        m_capacity = capacity;
    }

    std::uint64_t m_limit;
    std::unique_ptr<std::uint8_t[]> m_bytes;
    std::uint64_t m_capacity = 0;
    std::uint64_t m_size = kHeaderSize;
};

// The WAV's size by the frames the file tells, for the first room; unknown lengths get a little.
std::uint64_t expectedSize(const SF_INFO& info, std::uint64_t limit)
{
    const std::uint64_t frameBytes = static_cast<std::uint64_t>(info.channels) * 2;
    if (info.frames <= 0 || info.frames == SF_COUNT_MAX) {
        return kHeaderSize + kUnknownLengthRoom;
    }
    if (static_cast<std::uint64_t>(info.frames) > limit / frameBytes) {
        return limit;
    }
    return kHeaderSize + static_cast<std::uint64_t>(info.frames) * frameBytes;
}

} // namespace

std::unique_ptr<Sound> SoundDecoder::decode(std::string_view bytes, Outcome& outcome, std::uint64_t limit)
{
    if (!OggVorbisGuard::admits(bytes)) {
        outcome = Outcome::NotSound;
        return nullptr;
    }
    MemorySource source(bytes);
    SF_VIRTUAL_IO io = MemorySource::io();
    SF_INFO info{};
    const std::unique_ptr<SNDFILE, SndfileClose> input(sf_open_virtual(&io, SFM_READ, &info, &source));
    if (!input || info.channels < 1 || info.channels > 8 || info.samplerate < 1 || info.samplerate > 384000) {
        outcome = Outcome::NotSound;
        return nullptr;
    }
    WaveMemory wave(expectedSize(info, limit), limit);
    std::vector<short> samples(static_cast<std::size_t>(kFramesPerRead * info.channels));
    while (true) {
        const sf_count_t frames = sf_readf_short(input.get(), samples.data(), kFramesPerRead);
        if (frames <= 0) {
            break;
        }
        // Little-endian samples, as a WAV holds them and as this machine does.
        static_assert(std::endian::native == std::endian::little);
        if (!wave.append(samples.data(), static_cast<std::size_t>(frames) * info.channels * 2)) {
            outcome = Outcome::TooLarge;
            return nullptr;
        }
    }
    const std::uint64_t dataSize = wave.size() - kHeaderSize;
    if (sf_error(input.get()) != SF_ERR_NO_ERROR || dataSize == 0) {
        outcome = Outcome::NotSound;
        return nullptr;
    }
    const auto size = static_cast<std::uint32_t>(wave.size());
    auto sound = std::make_unique<Sound>();
    try {
        sound->adopt(wave.finish(waveHeader(info.channels, info.samplerate, static_cast<std::uint32_t>(dataSize))),
                     size);
    } catch (const Error&) {
        outcome = Outcome::NotSound;
        return nullptr;
    }
    outcome = Outcome::Decoded;
    return sound;
}

} // namespace sumire
