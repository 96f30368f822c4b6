#include "import/WordList.h"

#include <gtest/gtest.h>

namespace sumire {
namespace {

using Separator = WordList::Separator;

struct Row {
    std::string question;
    std::string answer;
    std::size_t line;
};

std::vector<Row> rows(std::string_view text, Separator separator = Separator::Detect)
{
    std::vector<Row> out;
    for (const WordList::Entry& entry : WordList::parse(text, separator)) {
        out.push_back({entry.question, entry.answer, entry.line});
    }
    return out;
}

void expectRows(const std::vector<Row>& actual, const std::vector<Row>& expected, const std::string& name)
{
    ASSERT_EQ(actual.size(), expected.size()) << name;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(actual[i].question, expected[i].question) << name << " row " << i;
        EXPECT_EQ(actual[i].answer, expected[i].answer) << name << " row " << i;
        EXPECT_EQ(actual[i].line, expected[i].line) << name << " row " << i;
    }
}

TEST(WordListTest, ReadsQuotedSeparatorsQuotesAndLineBreaksInCsvAndTsv)
{
    const std::vector<Row> expected = {
        {"apple, red", "りんご", 1},
        {"say \"hi\"", "a\r\nb\r\nc", 2},
        {"", "only answer", 5},
        {"q", "", 6},
    };
    const std::pair<std::string, std::string> cases[] = {
        {"CSV", "\"apple, red\",りんご\r\n\"say \"\"hi\"\"\",\"a\r\nb\nc\"\r\n,only answer\r\nq,\r\n"},
        {"TSV", "\"apple, red\"\tりんご\n\"say \"\"hi\"\"\"\t\"a\r\nb\rc\"\n\tonly answer\nq\t"},
    };
    for (const auto& [name, text] : cases) {
        expectRows(rows(text), expected, name);
    }
}

TEST(WordListTest, TakesCrOnlyLineEndsAndSkipsBlankLines)
{
    expectRows(rows("a\tb\r\r \t \rc\td\r"), {{"a", "b", 1}, {"c", "d", 4}}, "CR");
    expectRows(rows("\n\na,b\n\t\nc,d"), {{"a", "b", 3}, {"c", "d", 5}}, "LF");
}

TEST(WordListTest, KeepsFieldsAsTypedAndAllowsEmptyExtraColumns)
{
    // A quote inside an unquoted field stays; spaces around fields stay; a spreadsheet's empty columns pass.
    expectRows(rows(" 5\" disk ,  フロッピー,,\r\n", Separator::Comma), {{" 5\" disk ", "  フロッピー", 1}}, "");
    // The tab decides: commas inside a TSV are text.
    expectRows(rows("Hello, world\tこんにちは\n"), {{"Hello, world", "こんにちは", 1}}, "");
}

TEST(WordListTest, RefusesARowThatIsNotAQuestionAndAnAnswerWithItsLine)
{
    const std::tuple<std::string, Separator, std::int32_t, std::size_t> cases[] = {
        {"a\tb\nno tab\n", Separator::Tab, WordList::NoSeparator, 2},
        {"a,b\n\n\"x\ny\"\n", Separator::Comma, WordList::NoSeparator, 3},
        {"a\tb\tc\n", Separator::Tab, WordList::ExtraColumn, 1},
        {"a,b\n,\n", Separator::Comma, WordList::EmptyRow, 2},
        {"a,b\n\"\",\" \"\n", Separator::Comma, WordList::EmptyRow, 2},
        {"a,b\n\"open,b\nc,d\n", Separator::Comma, WordList::UnclosedQuote, 2},
    };
    for (const auto& [text, separator, code, line] : cases) {
        try {
            WordList::parse(text, separator);
            ADD_FAILURE() << "no error for " << text;
        } catch (const WordList::Error& error) {
            EXPECT_EQ(error.code, code) << text;
            EXPECT_EQ(error.line, line) << text;
        }
    }
}

TEST(WordListTest, DetectsTheSeparatorFromTheFirstLineThatIsNotBlank)
{
    EXPECT_EQ(WordList::detect("\n \na,b\tc\n"), Separator::Tab);
    EXPECT_EQ(WordList::detect("\r\na,b\nc\td\n"), Separator::Comma);
    EXPECT_EQ(WordList::detect("abc\n"), Separator::Tab);
}

} // namespace
} // namespace sumire
