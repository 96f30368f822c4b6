/*
 * Feeds hand-built export files to ExportFile::parse and checks the questions, line numbers and
 * error codes that come back. separator and section write the cp932 layout of one question:
 * separator line, question heading, blank line, question, answer heading, blank line, answer. The
 * refusal cases bend that layout one way at a time and go through errorOf, which turns the thrown
 * error into a value whose code and line can be compared.
 */
#include "import/ExportFile.h"
#include "content/Cp932.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace sumire {
namespace {

using test::TempDir;

std::string cp(const std::string& utf8)
{
    return Cp932::fromUtf8(utf8);
}

std::string separator(int number)
{
    return cp("＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝（問題番号：") + std::to_string(number) +
           cp("）") + "\r\n";
}

std::string section(int number, const std::string& question, const std::string& answer)
{
    return separator(number) + cp("【問題】\r\n\r\n") + question + cp("【答え】\r\n\r\n") + answer;
}

template <typename Parse> ExportFile::Error errorOf(Parse parse)
{
    try {
        parse();
    } catch (const ExportFile::Error& error) {
        return error;
    }
    // ADD_FAILURE does not leave the function, so a value is still needed; Count is a code that no
    // case expects.
    ADD_FAILURE() << "no error";
    return ExportFile::Error(ExportFile::Code::Count);
}

TEST(ExportFileTest, ReadsTextsUrlsAndSideFiles)
{
    TempDir dir;
    const std::string path = dir.file("REVIEW.TXT");
    // Just 3A.JPG and 7Q.WAV exist, so a path comes back for those two sides alone. REVIEW.TXT
    // itself is not written, as parse is given its text directly.
    test::writeFile(dir.file("REVIEW3A.JPG"), "jpeg");
    test::writeFile(dir.file("REVIEW7Q.WAV"), "wav");
    const std::string text =
        section(3, cp("一行目\r\n\r\n三行目\r\n\r\n[http://example.com/]\r\n\r\n"), cp("（問題文なし）\r\n\r\n")) +
        section(7, cp("[ゾ\r\n\r\n"), cp("\r\n\r\n[x]\r\n\r\n"));
    ASSERT_TRUE(ExportFile::recognizes(text));
    const auto questions = ExportFile::parse(text, path);
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_EQ(questions[0].question.text, cp("一行目\r\n\r\n三行目"));
    EXPECT_EQ(questions[0].question.url, "http://example.com/");
    EXPECT_EQ(questions[0].answer.text, "");
    EXPECT_EQ(questions[0].answer.imagePath, dir.file("REVIEW3A.JPG"));
    EXPECT_EQ(questions[0].question.imagePath, "");
    // The "]" that ends a two-byte character closes no URL.
    EXPECT_EQ(questions[1].question.text, cp("[ゾ"));
    EXPECT_EQ(questions[1].question.url, "");
    EXPECT_EQ(questions[1].question.soundPath, dir.file("REVIEW7Q.WAV"));
    // A URL needs a text before it: a text of one line break followed by "[x]" stays a text.
    EXPECT_EQ(questions[1].answer.text, "\r\n\r\n[x]");
    EXPECT_EQ(questions[1].line, 14u);
}

TEST(ExportFileTest, ForgivesAMissingLastBlankLine)
{
    const auto questions = ExportFile::parse(section(1, "q\r\n\r\n", "a\r\n"), "x.txt");
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].answer.text, "a");
}

TEST(ExportFileTest, RefusesWhatItCannotTellApart)
{
    const std::string answerHeading = cp("【答え】");
    // The BadSeparatorNumber case cuts four bytes, the two of "）" and the line end, then puts the
    // line end back.
    const std::tuple<std::string, ExportFile::Code, std::size_t> cases[] = {
        // A text holding the answer heading between blank lines.
        {section(1, "q\r\n\r\n", "a\r\n\r\n" + answerHeading + "\r\n\r\nb\r\n\r\n"), ExportFile::TwoAnswerHeadings, 10},
        // A text holding a separator line: the numbers no longer rise.
        {section(5, "q\r\n\r\n", "a\r\n" + separator(2) + "\r\n\r\n"), ExportFile::NumberNotRising, 9},
        // A text holding a separator line with a higher number: no question heading follows it.
        {section(5, "q\r\n\r\n", "a\r\n\r\n" + separator(9) + "\r\n\r\n"), ExportFile::NoQuestionHeading, 10},
        {section(1, "q\r\n\r\n", "a\r\n\r\n").replace(0, 3, "xxx"), ExportFile::NotExportFile, 1},
        {section(1, "q\r\n\r\n", ""), ExportFile::NoBlankLine, 7},
        {section(1, "q\r\n", "a\r\n\r\n"), ExportFile::NoAnswerHeading, 1},
        {separator(1).substr(0, separator(1).size() - 4) + "\r\n", ExportFile::BadSeparatorNumber, 1},
        {section(1, "q\r\n\r\n[" + std::string(251, 'u') + "]\r\n\r\n", "a\r\n\r\n"), ExportFile::UrlTooLong, 6},
        {section(1, "q\r\n\r\n[http://a\x1B]\r\n\r\n", "a\r\n\r\n"), ExportFile::UrlControlCharacter, 6},
    };
    for (const auto& [text, code, line] : cases) {
        const ExportFile::Error error = errorOf([&] { ExportFile::parse(text, "x.txt"); });
        EXPECT_EQ(error.kind(), code) << text;
        EXPECT_EQ(error.cause.line, line) << text;
    }
}

TEST(ExportFileTest, NamesSideFilesFromThePathWithoutItsExtension)
{
    EXPECT_EQ(ExportFile::sideFilePath("d/REVIEW.TXT", 3, 'A', ".JPG"), "d/REVIEW3A.JPG");
    // The dot in the directory a.b starts no extension, so LIST keeps its whole name.
    EXPECT_EQ(ExportFile::sideFilePath("d/a.b/LIST", 1, 'Q', ".WAV"), "d/a.b/LIST1Q.WAV");
}

} // namespace
} // namespace sumire
