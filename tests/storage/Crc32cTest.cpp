#include "storage/Crc32c.h"

#include <gtest/gtest.h>
#include <string>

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
