/*
 * Writes samples with WavFile::write and reads them back, then damages a good file one way at a
 * time to see what WavFile::read still accepts. The damage is done at fixed offsets of the 44-byte
 * header that write produces.
 */
#include "speech/WavFile.h"

#include <gtest/gtest.h>

#include <string>

namespace sumire {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(WavFileTest, WritesSixteenBitPcmOfOneChannelAndReadsItBack)
{
    // Includes both ends of the 16-bit range, where a wrong sign or a clamp would show.
    const Pcm pcm{{0, 1000, -1000, 32767, -32768}, 22050};
    const Bytes wav = WavFile::write(pcm);
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    // A header of 44 bytes and five samples of two bytes each.
    EXPECT_EQ(wav.size(), 44u + 10u);
    const std::optional<Pcm> read = WavFile::read(wav);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->samples, pcm.samples);
    EXPECT_EQ(read->rate, 22050);
}

// What another program wrote is read only as far as it holds, and anything but 16-bit PCM is refused.
TEST(WavFileTest, ABrokenOrForeignFileGivesNothingOrWhatItHolds)
{
    // Four samples make 8 data bytes. Cutting 3 off the end leaves 5, which hold two whole
    // samples, and the odd byte is dropped.
    const Bytes good = WavFile::write({{5, 6, 7, 8}, 8000});
    const auto changed = [&](std::size_t at, std::uint8_t value) {
        Bytes bytes = good;
        bytes[at] = value;
        return bytes;
    };
    const struct {
        const char* name;
        Bytes bytes;
        // No value means that read must refuse the file.
        std::optional<std::size_t> samples;
    } cases[] = {
        {"empty", {}, std::nullopt},
        {"header only", Bytes(good.begin(), good.begin() + 12), std::nullopt},
        {"not PCM", changed(20, 3), std::nullopt},
        {"8-bit", changed(34, 8), std::nullopt},
        {"a rate of zero",
         [&] {
             Bytes bytes = good;
             std::fill(bytes.begin() + 24, bytes.begin() + 28, 0);
             return bytes;
         }(),
         std::nullopt},
        {"data cut short", Bytes(good.begin(), good.end() - 3), 2},
        {"data claiming 4 GB",
         [&] {
             Bytes bytes = good;
             // The data size now claims far more than follows, yet the four samples present are
             // still returned.
             std::fill(bytes.begin() + 40, bytes.begin() + 44, 0xFF);
             return bytes;
         }(),
         4},
        {"a fmt chunk claiming 4 GB",
         [&] {
             Bytes bytes = good;
             // The fmt chunk now claims to reach past the end of the file, so the file is refused.
             std::fill(bytes.begin() + 16, bytes.begin() + 20, 0xFF);
             return bytes;
         }(),
         std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<Pcm> read = WavFile::read(c.bytes);
        // Stops at a mismatch, so the expected count below is only taken when there is one.
        ASSERT_EQ(read.has_value(), c.samples.has_value()) << c.name;
        if (read) {
            EXPECT_EQ(read->samples.size(), *c.samples) << c.name;
        }
    }
}

} // namespace
} // namespace sumire
