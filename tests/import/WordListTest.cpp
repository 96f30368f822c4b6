#include "import/WordList.h"

#include "content/Cp932.h"
#include "content/Text.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace sumire {
namespace {

using Separator = WordList::Separator;

struct Row {
    std::string question;
    std::string answer;
    std::size_t line;
};

// The list read from UTF-8 `text` that the decoder is handed a few bytes at a time, so that rows, quoted
// fields and line ends cross the reads.
WordList::Result readList(std::string_view text, Separator separator = Separator::Detect,
                          std::size_t capacity = SIZE_MAX, TextDecoder::Encoding encoding = TextDecoder::Encoding::Utf8,
                          bool rewindable = false)
{
    std::size_t offset = 0;
    TextDecoder decoder(
        [&](char* buffer, std::size_t size) {
            const std::size_t count = std::min({size, std::size_t{3}, text.size() - offset});
            std::copy_n(text.data() + offset, count, buffer);
            offset += count;
            return count;
        },
        encoding, rewindable ? TextDecoder::Rewind([&] { offset = 0; }) : TextDecoder::Rewind());
    return WordList::read(decoder, separator, capacity);
}

std::string repeated(std::string_view piece, std::size_t times)
{
    std::string text;
    for (std::size_t i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

std::vector<Row> rows(std::string_view text, Separator separator = Separator::Detect)
{
    const WordList::Result result = readList(text, separator);
    EXPECT_TRUE(result.refused.empty()) << text << ": " << result.refused.items().front().message;
    std::vector<Row> out;
    for (const ImportedQuestion& question : result.questions) {
        out.push_back({Cp932::toUtf8(question.question.text), Cp932::toUtf8(question.answer.text), question.line});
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
        {"\"", ",", 5},
    };
    const std::pair<std::string, std::string> cases[] = {
        {"CSV", "\"apple, red\",りんご\r\n\"say \"\"hi\"\"\",\"a\r\nb\nc\"\r\n\"\"\"\",\",\"\r\n"},
        {"TSV", "\"apple, red\"\tりんご\n\"say \"\"hi\"\"\"\t\"a\r\nb\rc\"\n\"\"\"\"\t,"},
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

// A TSV made by a script: a field that starts with a quote that closes nowhere is text, and its line is noted.
TEST(WordListTest, ReadsALoneQuoteInATsvAsTextAndNotesItsLine)
{
    const std::string text = "a\tb\n\"\t″、“、”\nc\td\n\"x\t\"y\"\n\"q\"\"\"\t\"two\nlines\"\n";
    const WordList::Result result = readList(text, Separator::Tab);
    ASSERT_TRUE(result.refused.empty());
    std::vector<Row> read;
    for (const ImportedQuestion& question : result.questions) {
        read.push_back({Cp932::toUtf8(question.question.text), Cp932::toUtf8(question.answer.text), question.line});
    }
    expectRows(read, {{"a", "b", 1}, {"\"", "″、“、”", 2}, {"c", "d", 3}, {"\"x", "y", 4}, {"q\"", "two\r\nlines", 5}},
               "TSV");
    EXPECT_EQ(result.literalQuotes.items(), (std::vector<std::size_t>{2, 4}));

    // CSV keeps RFC 4180: the same lone quote opens a field that never closes.
    const WordList::Result csv = readList("a,b\n\",x\nc,d\n", Separator::Comma);
    ASSERT_EQ(csv.refused.count(), 1u);
    EXPECT_EQ(csv.refused.items()[0].kind(), WordList::UnclosedQuote);
    EXPECT_EQ(csv.refused.items()[0].cause.line, 2u);
}

TEST(WordListTest, NamesEveryRowThatCannotBeImportedAndKeepsNothing)
{
    const std::tuple<std::string, Separator, WordList::Code, std::size_t> cases[] = {
        {"a\tb\nno tab\n", Separator::Tab, WordList::NoSeparator, 2},
        {"a,b\n\n\"x\ny\"\n", Separator::Comma, WordList::NoSeparator, 3},
        {"a\tb\tc\n", Separator::Tab, WordList::ExtraColumn, 1},
        {"a,b\n,\n", Separator::Comma, WordList::EmptyRow, 2},
        {"a,b\n\"\",\" \"\n", Separator::Comma, WordList::EmptyRow, 2},
        {"a,b\n\"open,b\nc,d\n", Separator::Comma, WordList::UnclosedQuote, 2},
        {"a,b\nc,吉と𠮷\n", Separator::Comma, WordList::Unencodable, 2},
        {"a,b\n\"x\n𠮷\",y\n", Separator::Comma, WordList::Unencodable, 3},
        {"a,b\nc," + std::string(Text::kMaxSize, 'x') + "\n", Separator::Comma, WordList::TextTooLong, 2},
        // A quoted field long enough that the lines it has passed are let go before it ends.
        {"a,b\n\"𠮷\n" + repeated("x\n", 200000) + "\",y\n", Separator::Comma, WordList::Unencodable, 2},
        {"a,b\n\"" + repeated("x,y\n", 200000), Separator::Comma, WordList::UnclosedQuote, 2},
        // A line too long to be read at all, alone or after the start of a quoted field.
        {"a,b\n" + std::string(TextDecoder::kMaxLineBytes + 1, 'x') + ",y\nc,d\n", Separator::Comma,
         WordList::TextTooLong, 2},
        {std::string(TextDecoder::kMaxLineBytes + 1, ' ') + "\na,b\n", Separator::Comma, WordList::TextTooLong, 1},
        {"a,b\nc,\"x\n" + std::string(TextDecoder::kMaxLineBytes + 1, 'x') + "\ny\",d\n", Separator::Comma,
         WordList::TextTooLong, 2},
    };
    for (const auto& [text, separator, code, line] : cases) {
        const WordList::Result result = readList(text, separator);
        ASSERT_EQ(result.refused.count(), 1u) << text.substr(0, 40);
        EXPECT_EQ(result.refused.items()[0].kind(), code) << text.substr(0, 40);
        EXPECT_EQ(result.refused.items()[0].cause.line, line) << text.substr(0, 40);
        EXPECT_TRUE(result.questions.empty());
    }
    // The longest text a book holds still goes in.
    EXPECT_EQ(rows("a," + std::string(Text::kMaxSize - 1, 'x') + "\n", Separator::Comma).size(), 1u);

    const WordList::Result named = readList("a,𠮷\n");
    EXPECT_EQ(named.refused.items()[0].cause.character, "𠮷");
    EXPECT_EQ(named.refused.items()[0].cause.codePoint, U'\U00020BB7');
}

// Three bad rows in a list of a thousand: each is named with its line, and nothing is kept.
TEST(WordListTest, NamesTheBadRowsOfALongList)
{
    std::string text;
    for (int i = 1; i <= 1000; ++i) {
        text += i == 120 ? "𠮷,x\n" : i == 480 ? ",\n" : i == 999 ? "a,b,c\n" : "q" + std::to_string(i) + ",a\n";
    }
    const WordList::Result result = readList(text);
    ASSERT_EQ(result.refused.count(), 3u);
    const std::pair<std::size_t, WordList::Code> expected[] = {
        {120, WordList::Unencodable}, {480, WordList::EmptyRow}, {999, WordList::ExtraColumn}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(result.refused.items()[i].cause.line, expected[i].first);
        EXPECT_EQ(result.refused.items()[i].kind(), expected[i].second);
    }
    EXPECT_TRUE(result.questions.empty());

    // Past twenty, the rest are counted.
    std::string bad;
    for (int i = 0; i < 25; ++i) {
        bad += "no separator\n";
    }
    const WordList::Result many = readList(bad);
    EXPECT_EQ(many.refused.items().size(), 20u);
    EXPECT_EQ(many.refused.items().back().cause.line, 20u);
    EXPECT_EQ(many.refused.rest(), 5u);
}

TEST(WordListTest, StopsAtTheFirstRowPastTheCapacity)
{
    const WordList::Result fits = readList("a,b\n\nc,d\n\n", Separator::Detect, 2);
    EXPECT_FALSE(fits.overCapacity);
    EXPECT_EQ(fits.questions.size(), 2u);

    // The row past the capacity is not read at all: its fault goes unnoticed.
    const WordList::Result over = readList("a,b\nc,d\ne,f,g\n", Separator::Detect, 2);
    EXPECT_TRUE(over.overCapacity);
    EXPECT_TRUE(over.refused.empty());
}

// A file whose first lines read as UTF-8 but whose later ones do not is cp932 as a whole.
TEST(WordListTest, ReadsAgainFromTheStartWhenTheFileTurnsOutToBeCp932)
{
    // "ﾃｧ" in cp932 is C3 A7, which reads as "ç" in UTF-8; 犬 (8C A2), far enough on that the lines before
    // it have been let go of, then shows it is cp932. A source that can rewind is read again; one that
    // cannot is read again from what the decoder kept.
    const std::string text = "\xC3\xA7,x\n" + repeated("q,a\n", 100000) + "\x8C\xA2,dog\n";
    for (const bool rewindable : {false, true}) {
        const WordList::Result result =
            readList(text, Separator::Comma, SIZE_MAX, TextDecoder::Encoding::Detect, rewindable);
        ASSERT_TRUE(result.refused.empty());
        ASSERT_EQ(result.questions.size(), 100002u);
        EXPECT_EQ(result.questions[0].question.text, "\xC3\xA7");
        EXPECT_EQ(result.questions.back().question.text, "\x8C\xA2");
        EXPECT_EQ(result.questions.back().line, 100002u);
    }
}

TEST(WordListTest, DetectsTheSeparatorFromTheFirstLineThatIsNotBlank)
{
    EXPECT_EQ(WordList::detect("\n \na,b\tc\n"), Separator::Tab);
    EXPECT_EQ(WordList::detect("\r\na,b\nc\td\n"), Separator::Comma);
    EXPECT_EQ(WordList::detect("abc\n"), Separator::Tab);
    expectRows(rows("\n\na,b\tc\nd\te\n"), {{"a,b", "c", 3}, {"d", "e", 4}}, "tab");
}

} // namespace
} // namespace sumire
