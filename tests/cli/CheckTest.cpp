#include "BookFixture.h"

#include "book/Book.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

namespace sumire::cli::test {
namespace {

using sumire::test::Bytes;
using sumire::test::readFile;
using sumire::test::writeFile;

std::uint32_t wordAt(const Bytes& bytes, std::size_t offset)
{
    return bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 | std::uint32_t{bytes[offset + 3]} << 24;
}

void setWord(Bytes& bytes, std::size_t offset, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

// Changes the file `path` through `edit`.
void damage(const std::string& path, const std::function<void(Bytes&)>& edit)
{
    Bytes bytes = readFile(path);
    edit(bytes);
    writeFile(path, bytes);
}

// The book's own message at `code`, as the tool prints it on a line of its own.
std::string bookMessage(Book::Code code)
{
    return std::string(Book::Error(code).message) + "\n";
}

// Offsets in the 40-byte index records.
constexpr std::size_t kRecord = 40;
constexpr std::size_t kQuestionText = 8;
constexpr std::size_t kAnswerText = 12;
constexpr std::size_t kQuestionImage = 16;

TEST(CheckTest, NamesTheQuestionOfEachDamage)
{
    struct Case {
        const char* what;
        std::function<void(BookFixture&)> apply;
        std::string expected;
    };
    const Case cases[] = {
        {"an answer text that starts one byte late",
         [](BookFixture& f) {
             damage(f.path("B.IDX"),
                    [](Bytes& b) { setWord(b, kRecord + kAnswerText, wordAt(b, kRecord + kAnswerText) + 1); });
         },
         "問題番号2の問題: 問題ファイル (.Q_A)の答え側の部分が位置 "},
        {"a sound file one byte short",
         [](BookFixture& f) {
             std::filesystem::resize_file(f.path("B.SND"), std::filesystem::file_size(f.path("B.SND")) - 1);
         },
         "問題番号3の問題: 音声ファイル (.SND)の答え側の部分がファイルの終わり (47) を越えています。\n"},
        {"a supplementary file one byte long",
         [](BookFixture& f) { damage(f.path("B.ETC"), [](Bytes& b) { b.push_back(0); }); },
         "問題番号3の問題: 追加データファイル (.ETC)の最後の部分が位置 "},
        {"a first image segment not at 0",
         [](BookFixture& f) { damage(f.path("B.IDX"), [](Bytes& b) { setWord(b, kQuestionImage, 12); }); },
         "問題番号1の問題: " + bookMessage(Book::IndexInvalid)},
        {"a compressed text whose data is damaged",
         [](BookFixture& f) {
             const std::uint32_t offset = wordAt(readFile(f.path("B.IDX")), kRecord + kQuestionText);
             damage(f.path("B.Q_A"), [&](Bytes& b) {
                 for (std::size_t i = offset + 12; i < offset + 24; ++i) {
                     b[i] ^= 0x5A;
                 }
             });
         },
         "問題番号2の問題: " + bookMessage(Book::TextsInvalid)},
        {"more right answers than times asked",
         [](BookFixture& f) {
             damage(f.path("B.IDX"), [](Bytes& b) {
                 setWord(b, 2 * kRecord, 5);
                 setWord(b, 2 * kRecord + 4, 3);
             });
         },
         "問題番号3の問題: 正解数 (5) が出題数 (3) より大きくなっています。\n"},
    };
    for (const Case& c : cases) {
        BookFixture fixture;
        const std::string book = fixture.newBook("B");
        fixture.ok({"add", book, "--question", "一", "--answer", "1", "--answer-url", "http://example.com/1"});
        fixture.ok({"add", book, "--question", std::string(200, 'x') + "の読み", "--answer", "2"});
        fixture.ok({"add", book, "--question", "三", "--answer", "3"});
        ASSERT_EQ(fixture.ok({"check", book}), "誤りはありません (問題数 3)。\n") << c.what;

        c.apply(fixture);
        const ToolResult result = runTool({"check", book});
        EXPECT_EQ(result.status, 1) << c.what;
        EXPECT_NE(result.out.find(c.expected), std::string::npos) << c.what << "\n" << result.out;
    }
}

// The listing, the details and the export tell a picture's size from its stored JPEG without decoding it;
// a JPEG whose headers are damaged still names its question with the message a decoding read gives.
TEST(CheckTest, APictureWithDamagedHeadersIsNamedByEveryCommandThatReadsIt)
{
    BookFixture fixture;
    const std::string book = fixture.newBook("B");
    fixture.ok(
        {"add", book, "--question", "q", "--answer", "a", "--question-image", fixture.writeBmp("picture.bmp", 5, 3)});
    EXPECT_NE(fixture.ok({"show", book, "1"}).find("画像: 5 x 3\n"), std::string::npos);
    // The first byte of the start-of-image marker, behind the segment's length and format words.
    damage(fixture.path("B.FIG"), [](Bytes& b) { b[8] = 0; });

    const std::string unreadable = "問題番号1の問題: " + bookMessage(Book::ImagesInvalid);
    const ToolResult checked = runTool({"check", book});
    EXPECT_EQ(checked.status, 1);
    EXPECT_EQ(checked.out, unreadable);
    for (const std::vector<std::string>& args : {std::vector<std::string>{"list", book}, {"show", book, "1"}}) {
        const ToolResult result = runTool(args);
        EXPECT_EQ(result.status, 1) << args[0];
        EXPECT_EQ(result.err, "sumire-book: " + unreadable) << args[0];
    }
    const ToolResult exported = runTool({"export", book, fixture.path("OUT.TXT")});
    EXPECT_EQ(exported.status, 1);
    EXPECT_EQ(exported.err, "sumire-book: 問題番号1の問題の出力に失敗しました (" + book.substr(0, book.size() - 3) +
                                "FIG: 問題番号1の問題: 画像ファイル (.FIG)の内容を読めません)。\n");
    EXPECT_FALSE(std::filesystem::exists(fixture.path("OUT1Q.JPG")));
}

// The books of the trial: the check calls each damaged, so no edit may go ahead on it, whatever
// question it names; each is refused with the check's words and leaves every byte as it was.
TEST(CheckTest, AnEditOfABookTheCheckCallsDamagedIsRefusedWithItsMessage)
{
    struct Case {
        const char* what;
        std::function<void(BookFixture&)> apply;
        std::string expected;
    };
    const Case cases[] = {
        {"a text file that lost its last 3 bytes",
         [](BookFixture& f) {
             std::filesystem::resize_file(f.path("B.Q_A"), std::filesystem::file_size(f.path("B.Q_A")) - 3);
         },
         "問題番号3の問題: 問題ファイル (.Q_A)の答え側の部分がファイルの終わり ("},
        {"a sound file 2 bytes too long",
         [](BookFixture& f) { damage(f.path("B.SND"), [](Bytes& b) { b.insert(b.end(), 2, 0); }); },
         "問題番号3の問題: 音声ファイル (.SND)の最後の部分が位置 "},
        {"an answer text that starts one byte late",
         [](BookFixture& f) {
             damage(f.path("B.IDX"),
                    [](Bytes& b) { setWord(b, 2 * kRecord + kAnswerText, wordAt(b, 2 * kRecord + kAnswerText) + 1); });
         },
         "問題番号3の問題: 問題ファイル (.Q_A)の答え側の部分が位置 "},
    };
    const std::vector<std::vector<std::string>> edits = {
        {"add", "--question", "new", "--answer", "n"},
        {"change", "1", "--answer", "changed"},
        {"change", "3", "--question", "changed"},
        {"remove", "1"},
        {"remove", "3"},
    };
    for (const Case& c : cases) {
        BookFixture fixture;
        const std::string book = fixture.newBook("B");
        fixture.ok({"add", book, "--question", "一", "--answer", "1"});
        fixture.ok({"add", book, "--question", "二", "--answer", "2"});
        fixture.ok({"add", book, "--question", "三", "--answer", "3", "--answer-sound", fixture.writeWav("s.wav", 8)});
        c.apply(fixture);
        const auto before = fixture.bookFiles(book);
        const ToolResult checked = runTool({"check", book});
        EXPECT_EQ(checked.status, 1) << c.what;
        EXPECT_NE(checked.out.find(c.expected), std::string::npos) << c.what << "\n" << checked.out;

        for (std::vector<std::string> args : edits) {
            args.insert(args.begin() + 1, book);
            const ToolResult result = runTool(args);
            const std::string edit = c.what + std::string(": ") + args[0] + " " + args[2];
            EXPECT_EQ(result.status, 1) << edit;
            // An edit of question 3 reads it first, which may already refuse it as unreadable, naming the data file
            // and what the check finds wrong there.
            const bool readFirst = args[2] == "3" && result.err.starts_with("sumire-book: 問題ファイルが異常です (") &&
                                   result.err.find(c.expected) != std::string::npos;
            // The fault comes first, then the edit's refusal.
            EXPECT_TRUE(readFirst || result.err.starts_with("sumire-book: " + book + ": " + c.expected)) << edit << "\n"
                                                                                                         << result.err;
            EXPECT_EQ(fixture.bookFiles(book), before) << edit;
        }
    }
}

// Bytes that no cp932 reader can take, in a question's text or URL, are named; the program would show
// them as something else than was written.
TEST(CheckTest, TextsAndUrlsThatAreNoCp932AreReported)
{
    BookFixture fixture;
    const std::string book = fixture.newBook("B");
    fixture.ok({"add", book, "--question", "qq", "--answer", "a", "--answer-url", "http://example.com/zz"});
    ASSERT_EQ(fixture.ok({"check", book}), "誤りはありません (問題数 1)。\n");
    const auto replace = [](const std::string& path, const std::string& from, const std::string& to) {
        damage(path, [&](Bytes& b) {
            const auto at = std::search(b.begin(), b.end(), from.begin(), from.end());
            ASSERT_NE(at, b.end()) << from;
            std::copy(to.begin(), to.end(), at);
        });
    };
    // A lead byte followed by a space, and a byte that starts no character.
    replace(fixture.path("B.Q_A"), "qq", "\x81 ");
    replace(fixture.path("B.ETC"), "zz", "\xFF\xFF");
    const ToolResult result = runTool({"check", book});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "問題番号1の問題: 問題側の文章が cp932 の文字として正しくありません。\n"
                          "問題番号1の問題: 答え側の URL が cp932 の文字として正しくありません。\n");
}

} // namespace
} // namespace sumire::cli::test
