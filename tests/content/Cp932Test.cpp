#include "content/Cp932.h"

#include <gtest/gtest.h>

#include <functional>

namespace sumire {
namespace {

Cp932::Unencodable unencodableOf(std::string_view utf8)
{
    try {
        Cp932::fromUtf8(utf8);
    } catch (const Cp932::Unencodable& unencodable) {
        return unencodable;
    }
    ADD_FAILURE() << "no refusal for " << utf8;
    return {};
}

TEST(Cp932Test, EncodesAndDecodesTheCharactersWhoseMappingDiffersBetweenTables)
{
    const std::pair<std::string, std::string> cases[] = {
        {"～", "\x81\x60"}, {"\\", "\x5C"},  {"~", "\x7E"},           {"①", "\x87\x40"},
        {"ｱ", "\xB1"},      {"￢", "\x81\xCA"}, {"abc\r\n", "abc\r\n"}, {"髙", "\xFB\xFC"},
    };
    for (const auto& [utf8, cp932] : cases) {
        EXPECT_EQ(Cp932::fromUtf8(utf8), cp932) << utf8;
        EXPECT_EQ(Cp932::toUtf8(cp932), utf8) << utf8;
    }
}

TEST(Cp932Test, MapsWhatJapaneseInputProducesForACharacterItHolds)
{
    // One way only: the bytes read back as the character cp932 holds.
    const std::tuple<std::string, std::string, std::string> cases[] = {
        {"〜", "\x81\x60", "～"}, {"−", "\x81\x7C", "－"}, {"‖", "\x81\x61", "∥"}, {"—", "\x81\x5C", "―"},
        {"¢", "\x81\x91", "￠"},  {"£", "\x81\x92", "￡"},  {"¬", "\x81\xCA", "￢"}, {"¥100", "\x81\x8F" "100", "￥100"},
    };
    for (const auto& [utf8, cp932, back] : cases) {
        EXPECT_EQ(Cp932::fromUtf8(utf8), cp932) << utf8;
        EXPECT_EQ(Cp932::toUtf8(cp932), back) << utf8;
    }
}

TEST(Cp932Test, ComposesDecomposedKanaFirst)
{
    // か followed by the combining voiced mark, as some systems write file names.
    EXPECT_EQ(Cp932::fromUtf8("\xE3\x81\x8B\xE3\x82\x99"), "\x82\xAA");
    EXPECT_EQ(Cp932::fromUtf8("\xE3\x83\x8F\xE3\x82\x9A"), "\x83\x70"); // パ
}

TEST(Cp932Test, RefusesACharacterItCannotHoldByNamingIt)
{
    const std::pair<std::string, char32_t> cases[] = {
        {"𠮷", U'\U00020BB7'}, {"é", U'\u00E9'}, {"€", U'\u20AC'}, {"‾", U'\u203E'}, {"\xE3\x82\x99", U'\u3099'},
    };
    for (const auto& [character, codePoint] : cases) {
        const Cp932::Unencodable refused = unencodableOf("吉x" + character + "x");
        EXPECT_EQ(refused.character, character);
        EXPECT_EQ(refused.codePoint, codePoint) << character;
    }
}

TEST(Cp932Test, RefusesBytesThatAreNotUtf8WithoutNamingACharacter)
{
    for (const std::string bad : {"\x80", "\xC0\xAF", "\xED\xA0\x80", "\xE3\x81", "\xF5\x80\x80\x80"}) {
        const Cp932::Unencodable refused = unencodableOf(bad);
        EXPECT_TRUE(refused.character.empty());
        EXPECT_EQ(refused.codePoint, 0u);
    }
}

TEST(Cp932Test, ShowsBytesThatStartNoCharacterAsReplacement)
{
    const std::pair<std::string, std::string> cases[] = {
        {"a\xFF"
         "b",
         "a\xEF\xBF\xBD"
         "b"},
        {"a\x82", "a\xEF\xBF\xBD"},
        {"\x82 a", "\xEF\xBF\xBD a"},
    };
    for (const auto& [cp932, utf8] : cases) {
        EXPECT_EQ(Cp932::toUtf8(cp932), utf8);
        EXPECT_FALSE(Cp932::isCp932(cp932));
    }
    EXPECT_TRUE(Cp932::isCp932("\x83\x5D"));
    EXPECT_TRUE(Cp932::isCp932(""));
}

} // namespace
} // namespace sumire
