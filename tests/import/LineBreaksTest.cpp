/*
 * Checks that toCrLf turns lone LF and lone CR alike into CRLF, that toLf leaves a lone CR alone,
 * and that a first line's length includes its break.
 */
#include "import/LineBreaks.h"

#include <gtest/gtest.h>

namespace sumire {
namespace {

TEST(LineBreaksTest, ConvertsBetweenLfAndCrLf)
{
    EXPECT_EQ(LineBreaks::toCrLf("a\nb\r\nc\n\nd\re"), "a\r\nb\r\nc\r\n\r\nd\r\ne");
    EXPECT_EQ(LineBreaks::toLf("a\r\nb\rc\r\n"), "a\nb\rc\n");
}

TEST(LineBreaksTest, AFirstLineEndsAtAnyOfTheThreeBreaks)
{
    const std::pair<std::string_view, std::size_t> cases[] = {
        {"", 0}, {"ab", 2}, {"ab\ncd", 3}, {"ab\r\ncd", 4}, {"ab\rcd", 3}, {"ab\r", 3}, {"\n\r\n", 1}, {"\r\r\n", 1},
    };
    for (const auto& [text, length] : cases) {
        EXPECT_EQ(LineBreaks::firstLineLength(text), length) << text;
    }
}

} // namespace
} // namespace sumire
