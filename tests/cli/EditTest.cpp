/*
 * Edits small books through the tool and compares what it prints afterwards. Most commands go
 * through the fixture, which fails the test when the tool does. The full-disk test calls Tool::run
 * inside the test process instead, with standard error caught in a file, so that injected file
 * failures reach the tool's own calls.
 */
#include "BookFixture.h"

#include "book/CompanionPaths.h"
#include "cli/Tool.h"
#include "content/ContentFile.h"
#include "platform/posix/File.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace sumire::cli::test {
namespace {

using sumire::test::Bytes;
using sumire::test::readFile;
using sumire::test::writeFile;

// Gives every question of the book `right` right answers of `asked`, as quizzes would.
void setCounts(const std::string& book, std::uint8_t right, std::uint8_t asked)
{
    // Each index record takes 40 bytes, with the right answers at offset 0 and the times asked at
    // offset 4. Only the lowest byte of each little-endian word is written; the upper bytes keep
    // their value, which suits books whose counts are still 0.
    Bytes index = readFile(book);
    for (std::size_t record = 0; record < index.size(); record += 40) {
        index[record] = right;
        index[record + 4] = asked;
    }
    writeFile(book, index);
}

// What the tool, run in this process so that its file calls can be made to fail, writes on standard error.
std::string errorsOfToolHere(const std::vector<std::string>& args)
{
    const sumire::test::TempDir dir;
    const std::string path = dir.file("err");
    // Text buffered earlier has to leave before descriptor 2 is redirected, or it would land in
    // the file and be taken for the tool's message.
    std::fflush(stderr);
    const int saved = ::dup(2);
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(file, 2);
    ::close(file);
    Tool::run(args);
    // This flush has to come while descriptor 2 still points at the file; after the restore,
    // buffered text would go to the real standard error and be missing from the result.
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    const Bytes err = readFile(path);
    return std::string(err.begin(), err.end());
}

TEST(EditTest, ChangeReplacesOnlyWhatIsGivenAndRemoveAndResetWorkByNumber)
{
    BookFixture fixture;
    const std::string book = fixture.newBook("B");
    const std::string picture = fixture.writeBmp("p.bmp", 8, 6);
    fixture.ok({"add", book, "--question", "一", "--answer", "1", "--question-image", picture});
    fixture.ok({"add", book, "--question", "二", "--answer", "2"});
    fixture.ok({"add", book, "--question", "三", "--answer", "3"});

    // The question text and its picture are not among the options, so both must still be shown
    // after the change.
    fixture.ok({"change", book, "1", "--answer", "one\nuno", "--answer-url", "http://example.com/"});
    EXPECT_EQ(fixture.ok({"show", book, "1"}), "問題番号: 1\n正解数: 0\n出題数: 0\n\n【問題】\n一\n画像: 8 x 6\n\n"
                                               "【答え】\none\nuno\nURL: http://example.com/\n");
    // An empty value removes the picture and the URL, while the answer, not named here, keeps its
    // two lines.
    fixture.ok({"change", book, "1", "--question-image", "", "--answer-url", ""});
    EXPECT_EQ(fixture.ok({"show", book, "1"}), "問題番号: 1\n正解数: 0\n出題数: 0\n\n【問題】\n一\n\n"
                                               "【答え】\none\nuno\n");

    // Removing question 2 moves 三 from number 3 to number 2. Both remaining questions then get 2
    // right of 5, and resetting number 2 clears only 三, which shows that the number means the
    // current position.
    fixture.ok({"remove", book, "2"});
    setCounts(book, 2, 5);
    fixture.ok({"reset", book, "2"});
    EXPECT_EQ(fixture.ok({"list", book}), kListHeader + "1\t2\t5\t一\n2\t0\t0\t三\n");
    fixture.ok({"reset", book, "--all"});
    EXPECT_EQ(fixture.ok({"list", book}), kListHeader + "1\t0\t0\t一\n2\t0\t0\t三\n");
    EXPECT_EQ(fixture.ok({"check", book}), "誤りはありません (問題数 2)。\n");
}

TEST(EditTest, ListShowsEachQuestionOnOneLineAndNoControlCharacters)
{
    BookFixture fixture;
    const std::string book = fixture.newBook("B");
    // In the listing the tab and the line break each become one space. With those two counted, 30
    // characters remain before the … that marks the cut.
    fixture.ok({"add", book, "--question", "あいうえおかきくけこ\tさしすせそたちつてと\nなにぬねのはひふへほまみむめも",
                "--answer", ""});
    // An escape character is shown as U+FFFD and the carriage return as a space, so that stored
    // text cannot steer the terminal. The details of a question replace the escape too.
    fixture.ok({"add", book, "--question", "\x1B[2Jcleared\rback", "--answer", "\x1B[31mred"});
    EXPECT_EQ(fixture.ok({"list", book}), kListHeader +
                                              "1\t0\t0\tあいうえおかきくけこ さしすせそたちつてと なにぬねのはひふ…\n"
                                              "2\t0\t0\t\uFFFD[2Jcleared back\n");
    EXPECT_NE(fixture.ok({"show", book, "2"}).find("【答え】\n\uFFFD[31mred\n"), std::string::npos);
}

TEST(EditTest, ImagesComeInEveryFormatTheProgramReadsPlugInsIncluded)
{
    BookFixture fixture;
    const std::string book = fixture.newBook("B");
    // One white pixel, through the GIF plug-in beside the tool.
    const std::string gif = fixture.path("dot.gif");
    writeFile(gif, Bytes{0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80, 0x00,
                         0x00, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00, 0x00, 0x00,
                         0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B});
    fixture.ok({"add", book, "--question", "gif", "--answer", "", "--question-image", gif});
    EXPECT_NE(fixture.ok({"show", book, "1"}).find("画像: 1 x 1\n"), std::string::npos);

    // Plain text under a picture's name has to be refused, with the option and the path in front
    // of the reason.
    writeFile(fixture.path("notes.png"), "no picture");
    const ToolResult refused =
        runTool({"add", book, "--question", "q", "--answer", "a", "--answer-image", fixture.path("notes.png")});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "sumire-book: --answer-image: " + fixture.path("notes.png") + ": " +
                               ContentFile::Error(ContentFile::NotImage).message + "\n");
    // The first bytes tell the format, not the name: a PNG named .jpg loads.
    const std::string png = fixture.path("photo.jpg");
    std::filesystem::copy_file(fixture.writePng("p.png", 3, 2), png);
    fixture.ok({"add", book, "--question", "png", "--answer", "", "--question-image", png});
    EXPECT_NE(fixture.ok({"show", book, "2"}).find("画像: 3 x 2\n"), std::string::npos);
    // The PNG follows the GIF directly as number 2, so the refused add left no question behind.
    EXPECT_EQ(fixture.ok({"list", book}), kListHeader + "1\t0\t0\tgif\n2\t0\t0\tpng\n");
}

// The editor tells the same sentence for the same failure (its full-disk test).
TEST(EditTest, AChangeOnAFullDiskNamesTheFileAndTheReason)
{
    BookFixture fixture;
    const std::string book = fixture.newBook("B");
    fixture.ok({"add", book, "--question", "一", "--answer", "1"});
    fixture.ok({"add", book, "--question", "二", "--answer", "2"});
    // Every call before the first one of the change itself opens the book and reads the question.
    for (std::uint64_t n = 1;; ++n) {
        // Without this bound the loop would not end if no failing call gave the awaited message.
        ASSERT_LT(n, 200u);
        FileFaults::failCall(n, ENOSPC);
        const std::string err = errorsOfToolHere({"change", book, "2", "--answer", "変えた"});
        // Clears the fault before the next round or the fixture touches files again.
        FileFaults::reset();
        if (err.find("問題の変更") != std::string::npos) {
            EXPECT_EQ(err, "sumire-book: 問題の変更に失敗しました (" + companionPaths(book)[0] +
                               ": ディスクに空きがありません)。\n");
            break;
        }
    }
}

} // namespace
} // namespace sumire::cli::test
