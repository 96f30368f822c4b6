#include "storage/Crc32c.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace sumire;

// The check value of CRC-32C, over lengths that take the wide steps, the byte steps and both, and the same
// bytes in pieces of every split.
TEST(Crc32cTest, GivesTheCheckValueWholeOrInPieces)
{
    const std::string check = "123456789";
    Crc32c whole;
    whole.update(check.data(), check.size());
    EXPECT_EQ(whole.value(), 0xE3069283u);

    const std::string text = "The quick brown fox jumps over the lazy dog, twice: the quick brown fox.";
    Crc32c reference;
    reference.update(text.data(), text.size());
    for (std::size_t split = 0; split <= text.size(); ++split) {
        Crc32c pieces;
        pieces.update(text.data(), split);
        pieces.update(text.data() + split, text.size() - split);
        EXPECT_EQ(pieces.value(), reference.value()) << split;
    }
    EXPECT_EQ(Crc32c().value(), 0u);
}

// Long inputs are summed in interleaved lanes and put together again: every length around the lane blocks,
// from an odd address too, gives what the bit-by-bit definition gives.
TEST(Crc32cTest, LongInputsGiveTheBitwiseValue)
{
    const auto bitwise = [](const std::uint8_t* bytes, std::size_t count) {
        std::uint32_t state = 0xFFFFFFFF;
        for (std::size_t i = 0; i < count; ++i) {
            state ^= bytes[i];
            for (int bit = 0; bit < 8; ++bit) {
                state = (state >> 1) ^ ((state & 1) != 0 ? 0x82F63B78 : 0);
            }
        }
        return ~state;
    };
    std::vector<std::uint8_t> data(3 * 3 * 4096 + 64);
    std::uint32_t seed = 12345;
    for (std::uint8_t& byte : data) {
        seed = seed * 1103515245 + 12345;
        byte = static_cast<std::uint8_t>(seed >> 16);
    }
    for (const std::size_t count : {std::size_t{3 * 4096 - 1}, std::size_t{3 * 4096}, std::size_t{3 * 4096 + 13},
                                    std::size_t{2 * 3 * 4096}, std::size_t{3 * 3 * 4096 + 63}}) {
        for (const std::size_t start : {std::size_t{0}, std::size_t{1}}) {
            Crc32c crc;
            crc.update(data.data() + start, count);
            EXPECT_EQ(crc.value(), bitwise(data.data() + start, count)) << count << " from " << start;
        }
    }
}
