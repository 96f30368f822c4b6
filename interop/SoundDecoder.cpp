#include "interop/SoundDecoder.h"

#include "platform/posix/TemporaryFile.h"
#include "storage/FileReader.h"

#include <sndfile.h>

#include <array>
#include <bit>
#include <vector>

namespace sumire {

namespace {

constexpr std::size_t kHeaderSize = 44;
constexpr sf_count_t kFramesPerRead = 4096;

struct SndfileClose {
    void operator()(SNDFILE* file) const { sf_close(file); }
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

} // namespace

std::unique_ptr<Sound> SoundDecoder::decode(const std::string& path, Outcome& outcome, std::uint64_t limit)
{
    SF_INFO info{};
    const std::unique_ptr<SNDFILE, SndfileClose> input(sf_open(path.c_str(), SFM_READ, &info));
    if (!input || info.channels < 1 || info.channels > 8 || info.samplerate < 1 || info.samplerate > 384000) {
        outcome = Outcome::NotSound;
        return nullptr;
    }
    TemporaryFile wave("");
    File& out = wave.file();
    out.seek(kHeaderSize);
    std::vector<short> samples(static_cast<std::size_t>(kFramesPerRead * info.channels));
    std::uint64_t dataSize = 0;
    while (true) {
        const sf_count_t frames = sf_readf_short(input.get(), samples.data(), kFramesPerRead);
        if (frames <= 0) {
            break;
        }
        const std::uint64_t bytes = static_cast<std::uint64_t>(frames) * info.channels * 2;
        if (kHeaderSize + dataSize + bytes > limit) {
            outcome = Outcome::TooLarge;
            return nullptr;
        }
        // Little-endian samples, as a WAV holds them and as this machine does.
        static_assert(std::endian::native == std::endian::little);
        out.write(samples.data(), bytes);
        dataSize += bytes;
    }
    if (sf_error(input.get()) != SF_ERR_NO_ERROR || dataSize == 0) {
        outcome = Outcome::NotSound;
        return nullptr;
    }
    const auto header = waveHeader(info.channels, info.samplerate, static_cast<std::uint32_t>(dataSize));
    out.writeAt(header.data(), header.size(), 0);
    out.close();
    auto sound = std::make_unique<Sound>();
    try {
        FileReader reader;
        reader.Open(wave.path());
        sound->Load(Sound::kFormatWav, reader);
    } catch (const Error&) {
        outcome = Outcome::NotSound;
        return nullptr;
    }
    outcome = Outcome::Decoded;
    return sound;
}

} // namespace sumire
