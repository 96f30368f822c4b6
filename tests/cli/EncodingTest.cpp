#include "cli/Cp932.h"
#include "cli/ImportText.h"
#include "cli/LineBreaks.h"
#include "cli/ToolError.h"

#include <gtest/gtest.h>

#include <functional>

namespace sumire::cli {
namespace {

std::string errorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const ToolError& error) {
        return error.message;
    }
    return "(no error)";
}

TEST(Cp932Test, EncodesTheCharactersWhoseMappingDiffersBetweenTables)
{
    const std::pair<std::string, std::string> cases[] = {
        {"～", "\x81\x60"}, {"〜", "\x81\x60"}, {"\\", "\x5C"},         {"~", "\x7E"},
        {"①", "\x87\x40"},  {"ｱ", "\xB1"},      {"abc\r\n", "abc\r\n"},
    };
    for (const auto& [utf8, cp932] : cases) {
        EXPECT_EQ(Cp932::fromUtf8(utf8), cp932) << utf8;
    }
    EXPECT_EQ(Cp932::toUtf8("\x81\x60\x5C\x87\x40"), "～\\①");
}

TEST(Cp932Test, RefusesACharacterItCannotHoldByNamingIt)
{
    const std::string message = errorOf([] { Cp932::fromUtf8("吉と𠮷"); });
    EXPECT_NE(message.find("「𠮷」"), std::string::npos) << message;
    EXPECT_NE(message.find("U+20BB7"), std::string::npos) << message;
    EXPECT_NE(errorOf([] { Cp932::fromUtf8("é"); }).find("U+00E9"), std::string::npos);
}

TEST(Cp932Test, RefusesBytesThatAreNotUtf8)
{
    for (const std::string bad : {"\x80", "\xC0\xAF", "\xED\xA0\x80", "\xE3\x81", "\xF5\x80\x80\x80"}) {
        EXPECT_FALSE(Cp932::isUtf8(bad));
        EXPECT_NE(errorOf([&] { Cp932::fromUtf8(bad); }).find("UTF-8"), std::string::npos);
    }
}

TEST(Cp932Test, ShowsBytesThatStartNoCharacterAsReplacement)
{
    EXPECT_EQ(Cp932::toUtf8("a\xFF"
                            "b"),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(Cp932::toUtf8("a\x82"), "a\xEF\xBF\xBD");
    EXPECT_FALSE(Cp932::isCp932("a\xFF"));
    EXPECT_TRUE(Cp932::isCp932("\x83\x5D"));
}

TEST(LineBreaksTest, ConvertsBetweenLfAndCrLf)
{
    EXPECT_EQ(LineBreaks::toCrLf("a\nb\r\nc\n\n"), "a\r\nb\r\nc\r\n\r\n");
    EXPECT_EQ(LineBreaks::toLf("a\r\nb\rc\r\n"), "a\nb\rc\n");
}

TEST(ImportTextTest, DetectsTheEncodingAndEndsLinesWithCrLf)
{
    EXPECT_EQ(ImportText::decode("\xEF\xBB\xBFりんご\tapple\n", "f"), "\x82\xE8\x82\xF1\x82\xB2\tapple\r\n");
    EXPECT_EQ(ImportText::decode("りんご\tapple", "f"), "\x82\xE8\x82\xF1\x82\xB2\tapple");
    // cp932 that is not UTF-8 is taken as it is.
    EXPECT_EQ(ImportText::decode("\x82\xE8\t\x83\x5D\r\n", "f"), "\x82\xE8\t\x83\x5D\r\n");
}

TEST(ImportTextTest, NamesTheLineOfWhatCannotBeImported)
{
    const std::pair<std::string, std::string> cases[] = {
        {"a\tb\nc\td\n𠮷\te\n", "words.tsv:3: 「𠮷」"},
        {"a\tb\n\x82\xE8\t\xFF\n", "words.tsv:2: UTF-8 でも cp932 でもない"},
        {"a\tb\r\n\r\nc\t", std::string("words.tsv:3: NUL")},
    };
    for (const auto& [bytes, expected] : cases) {
        std::string input = bytes;
        if (expected.find("NUL") != std::string::npos) {
            input += '\0';
        }
        const std::string message = errorOf([&] { ImportText::decode(input, "words.tsv"); });
        EXPECT_TRUE(message.starts_with(expected)) << message;
    }
}

} // namespace
} // namespace sumire::cli
