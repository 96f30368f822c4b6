#include "BookFixture.h"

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
         "問題番号1の問題: 問題情報ファイルが異常です。\n"},
        {"a compressed text whose data is damaged",
         [](BookFixture& f) {
             const std::uint32_t offset = wordAt(readFile(f.path("B.IDX")), kRecord + kQuestionText);
             damage(f.path("B.Q_A"), [&](Bytes& b) {
                 for (std::size_t i = offset + 12; i < offset + 24; ++i) {
                     b[i] ^= 0x5A;
                 }
             });
         },
         "問題番号2の問題: 問題ファイルが異常です。\n"},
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

    const std::string unreadable = "問題番号1の問題: 画像ファイルが異常です。\n";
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
    EXPECT_EQ(exported.err, "sumire-book: 問題番号1の問題の出力に失敗しました。\n");
    EXPECT_FALSE(std::filesystem::exists(fixture.path("OUT1Q.JPG")));
}

} // namespace
} // namespace sumire::cli::test
