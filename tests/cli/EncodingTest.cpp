#include "cli/ImportText.h"
#include "import/LineBreaks.h"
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

TEST(LineBreaksTest, ConvertsBetweenLfAndCrLf)
{
    EXPECT_EQ(LineBreaks::toCrLf("a\nb\r\nc\n\nd\re"), "a\r\nb\r\nc\r\n\r\nd\r\ne");
    EXPECT_EQ(LineBreaks::toLf("a\r\nb\rc\r\n"), "a\nb\rc\n");
}

TEST(ImportTextTest, NamesTheLineOfWhatCannotBeImported)
{
    const std::pair<std::string, std::string> cases[] = {
        {"a\tb\nc\td\n𠮷\te\n", "words.tsv:3: 「𠮷」"},
        {"a\tb\n\x82\xE8\t\xFF\n", "words.tsv:2: UTF-8 でも cp932 (Shift_JIS) でもない"},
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
