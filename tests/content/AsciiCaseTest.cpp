#include "content/AsciiCase.h"

#include <gtest/gtest.h>

namespace sumire {
namespace {

// Only A-Z and a-z fold: a cp932 lead byte or any other byte above 0x7F stays as it is.
TEST(AsciiCaseTest, FoldsLettersOnly)
{
    EXPECT_EQ(toAsciiLower("Sumire.IDX @[`{"), "sumire.idx @[`{");
    EXPECT_EQ(toAsciiUpper("sumire.idx @[`{"), "SUMIRE.IDX @[`{");
    EXPECT_EQ(toAsciiUpper("\x82\xA0\xE0\xE1"), "\x82\xA0\xE0\xE1");
    EXPECT_EQ(toAsciiLower("\xC1\xDA"), "\xC1\xDA");
    EXPECT_TRUE(equalsIgnoringAsciiCase("TANGO.Idx", "tango.IDX"));
    EXPECT_FALSE(equalsIgnoringAsciiCase("\xC1", "\xE1"));
    EXPECT_FALSE(equalsIgnoringAsciiCase("ab", "abc"));
}

TEST(AsciiCaseTest, EndsWithInAnyCase)
{
    EXPECT_TRUE(endsWithIgnoringAsciiCase("DATA/tango.Idx", ".IDX"));
    EXPECT_TRUE(endsWithIgnoringAsciiCase(".idx", ".IDX"));
    EXPECT_FALSE(endsWithIgnoringAsciiCase("idx", ".IDX"));
    EXPECT_FALSE(endsWithIgnoringAsciiCase("tango.idx.bak", ".IDX"));
}

} // namespace
} // namespace sumire
