#include "content/Cp932.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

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
        {"～", "\x81\x60"}, {"\\", "\x5C"},     {"~", "\x7E"},          {"①", "\x87\x40"},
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
        {"〜", "\x81\x60", "～"},
        {"−", "\x81\x7C", "－"},
        {"‖", "\x81\x61", "∥"},
        {"—", "\x81\x5C", "―"},
        {"¢", "\x81\x91", "￠"},
        {"£", "\x81\x92", "￡"},
        {"¬", "\x81\xCA", "￢"},
        {"¥100",
         "\x81\x8F"
         "100",
         "￥100"},
        {"\xC3\x85", "\x81\xF0", "\xE2\x84\xAB"},  // Å U+00C5, shown back as the Angstrom sign U+212B
        {"A\xCC\x8A", "\x81\xF0", "\xE2\x84\xAB"}, // A with a combining ring, composed to Å
    };
    for (const auto& [utf8, cp932, back] : cases) {
        EXPECT_EQ(Cp932::fromUtf8(utf8), cp932) << utf8;
        EXPECT_EQ(Cp932::toUtf8(cp932), back) << utf8;
    }
}

TEST(Cp932Test, ComposesOnlyARunThatCannotBeEncodedAsItStands)
{
    // か and ハ followed by a combining voiced or semi-voiced mark, as some systems write file names.
    EXPECT_EQ(Cp932::fromUtf8("\xE3\x81\x8B\xE3\x82\x99"), "\x82\xAA");
    EXPECT_EQ(Cp932::fromUtf8("\xE3\x83\x8F\xE3\x82\x9A"), "\x83\x70"); // パ
    // The variant kanji beside a run that needs composing keeps its code.
    EXPECT_EQ(Cp932::fromUtf8("\xEF\xA8\x99\xE3\x81\x8B\xE3\x82\x99"), "\xFB\x7E\x82\xAA"); // 神が
}

// The characters of cp932 that NFC maps to other code points: the Angstrom sign and the NEC and IBM
// variant kanji, the latter at both of their codes (NEC-selected rows ED/EE, IBM rows FA-FC).
TEST(Cp932Test, KeepsTheCharactersThatNormalisingWouldChange)
{
    const std::pair<char32_t, std::vector<std::string>> cases[] = {
        {U'\u212B', {"\x81\xF0"}},
        {U'\uFA10', {"\xED\x80", "\xFA\x9C"}},
        {U'\uFA12', {"\xED\xBC", "\xFA\xD8"}},
        {U'\uF929', {"\xED\xC4", "\xFA\xE0"}},
        {U'\uFA15', {"\xED\xF9", "\xFB\x58"}},
        {U'\uFA16', {"\xEE\x42", "\xFB\x5E"}},
        {U'\uFA17', {"\xEE\x59", "\xFB\x75"}},
        {U'\uFA18', {"\xEE\x61", "\xFB\x7D"}},
        {U'\uFA19', {"\xEE\x62", "\xFB\x7E"}},
        {U'\uFA1A', {"\xEE\x63", "\xFB\x80"}},
        {U'\uFA1B', {"\xEE\x65", "\xFB\x82"}},
        {U'\uFA1C', {"\xEE\x69", "\xFB\x86"}},
        {U'\uFA1D', {"\xEE\x6C", "\xFB\x89"}},
        {U'\uFA1E', {"\xEE\x75", "\xFB\x92"}},
        {U'\uFA20', {"\xEE\x83", "\xFB\x9F"}},
        {U'\uFA22', {"\xEE\x8D", "\xFB\xA9"}},
        {U'\uFA25', {"\xEE\x98", "\xFB\xB4"}},
        {U'\uFA26', {"\xEE\x9B", "\xFB\xB7"}},
        {U'\uF9DC', {"\xEE\xCD", "\xFB\xE9"}},
        {U'\uFA2A', {"\xEE\xDA", "\xFB\xF6"}},
        {U'\uFA2B', {"\xEE\xDB", "\xFB\xF7"}},
        {U'\uFA2C', {"\xEE\xDD", "\xFB\xF9"}},
        {U'\uFA2D', {"\xEE\xEA", "\xFC\x49"}},
    };
    for (const auto& [codePoint, codes] : cases) {
        const std::string utf8 = Cp932::toUtf8(codes.front());
        const std::string stored = Cp932::fromUtf8(utf8);
        EXPECT_NE(std::find(codes.begin(), codes.end(), stored), codes.end())
            << std::hex << static_cast<std::uint32_t>(codePoint);
        EXPECT_EQ(Cp932::toUtf8(stored), utf8) << std::hex << static_cast<std::uint32_t>(codePoint);
        for (const std::string& code : codes) {
            EXPECT_EQ(Cp932::toUtf8(code), utf8) << std::hex << static_cast<std::uint32_t>(codePoint);
        }
    }
}

// Every character cp932 holds, given as UTF-8 the way a spreadsheet writes it, is stored as that character.
TEST(Cp932Test, EveryCharacterOfTheTableComesBackAsItself)
{
    std::vector<std::string> codes;
    for (int byte = 0; byte < 0x100; ++byte) {
        codes.push_back(std::string(1, static_cast<char>(byte)));
    }
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            codes.push_back({static_cast<char>(lead), static_cast<char>(trail)});
        }
    }
    std::size_t characters = 0;
    for (const std::string& code : codes) {
        if (!Cp932::isCp932(code)) {
            continue;
        }
        ++characters;
        const std::string utf8 = Cp932::toUtf8(code);
        std::string stored;
        ASSERT_NO_THROW(stored = Cp932::fromUtf8(utf8)) << utf8;
        EXPECT_EQ(Cp932::toUtf8(stored), utf8) << utf8;
    }
    // 256 ASCII and half-width katakana codes and the double-byte ones, duplicates of the NEC and IBM rows
    // included.
    EXPECT_GT(characters, 7900u);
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

// Every refused character once, in order; what is stored counts a refused one as its one byte, as the '?' it
// would be.
TEST(Cp932Test, EveryRefusedCharacterIsFoundOnce)
{
    const std::vector<Cp932::Unencodable> refused = Cp932::refusedCharacters("a𠮷b🍎𠮷～");
    ASSERT_EQ(refused.size(), 2u);
    EXPECT_EQ(refused[0].codePoint, U'\U00020BB7');
    EXPECT_EQ(refused[1].codePoint, U'\U0001F34E');
    EXPECT_TRUE(Cp932::refusedCharacters("日本語～①ｶﾅ").empty());
    EXPECT_EQ(Cp932::storedSize("日本語～①ｶﾅ"), 12u);
    EXPECT_EQ(Cp932::storedSize("a𠮷"), 2u);
}

} // namespace
} // namespace sumire
