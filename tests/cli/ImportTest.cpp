#include "BookFixture.h"

#include "book/EditBook.h"
#include "content/ContentFile.h"
#include "import/WordList.h"
#include "support/BrokenImport.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace sumire::cli::test {
namespace {

using sumire::test::writeFile;

TEST(ImportTest, ReadsCp932ListsAndAppendsToTheBook)
{
    BookFixture fixture;
    const std::string book = fixture.newBook("B");
    fixture.ok({"add", book, "--question", "前", "--answer", "0"});
    // "犬<TAB>dog" and "～<TAB>wave" in cp932, which is not UTF-8.
    writeFile(fixture.path("words.tsv"), "\x8C\xA2\tdog\r\n\x81\x60\twave\r\n");
    fixture.ok({"import", book, fixture.path("words.tsv")});
    EXPECT_EQ(fixture.ok({"list", book}), kListHeader + "1\t0\t0\t前\n2\t0\t0\t犬\n3\t0\t0\t～\n");
}

TEST(ImportTest, AFaultyFileImportsNothing)
{
    BookFixture fixture;
    const std::string book = fixture.newBook("B");
    fixture.ok({"add", book, "--question", "q", "--answer", "a"});
    const auto before = fixture.bookFiles(book);

    writeFile(fixture.path("words.tsv"), "a\tb\nc\td\nno tab here\n");
    const ToolResult noTab = runTool({"import", book, fixture.path("words.tsv")});
    EXPECT_EQ(noTab.status, 1);
    EXPECT_TRUE(noTab.err.starts_with("sumire-book: " + fixture.path("words.tsv") + ":3: ")) << noTab.err;

    // An export file whose second question's image is no JPEG: the first question goes in, then comes out.
    std::filesystem::create_directory(fixture.path("out"));
    const std::string source = fixture.newBook("SOURCE");
    const std::string picture = fixture.writeBmp("p.bmp", 8, 8);
    fixture.ok({"add", source, "--question", "one", "--answer", "1", "--answer-image", picture});
    fixture.ok({"add", source, "--question", "two", "--answer", "2", "--answer-image", picture});
    fixture.ok({"export", source, fixture.path("out/E.TXT")});
    writeFile(fixture.path("out/E2A.JPG"), "not a picture");
    const ToolResult broken = runTool({"import", book, fixture.path("out/E.TXT")});
    EXPECT_EQ(broken.status, 1);
    EXPECT_NE(broken.err.find(fixture.path("out/E.TXT") + ":10: 画像として読めません (" + fixture.path("out/E2A.JPG") +
                              ")。"),
              std::string::npos)
        << broken.err;

    const ToolResult missing = runTool({"import", book, fixture.path("none.tsv")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(fixture.bookFiles(book), before);
}

std::string utf16Le(const std::u16string& text)
{
    std::string bytes = "\xFF\xFE";
    for (const char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

TEST(ImportTest, ASpreadsheetsCsvAndUnicodeTextGoIn)
{
    BookFixture fixture;
    const std::string book = fixture.newBook("B");
    // "CSV UTF-8" as a spreadsheet saves it: a mark, quoted fields with commas, quotes and a line break.
    writeFile(fixture.path("words.csv"),
              "\xEF\xBB\xBF\"apple, red\",りんご\r\n\"say \"\"hi\"\"\",\"やあ\nこんにちは\"\r\n");
    EXPECT_EQ(fixture.ok({"import", book, fixture.path("words.csv")}), "問題集「B」に 2 問を追加しました。\n");
    // "Unicode text": UTF-16 LE with a mark, tab-separated, with a wave dash from Japanese input.
    writeFile(fixture.path("words.txt"), utf16Le(u"犬\tdog\r\n\r\n〜\twave\r\n"));
    EXPECT_EQ(fixture.ok({"import", book, fixture.path("words.txt")}), "問題集「B」に 2 問を追加しました。\n");
    // Standard input, CR-only line ends, said nothing with --quiet.
    const ToolResult piped =
        runTool({"import", book, "-", "--quiet"}, {.input = "猫\tcat\r\t\rq\ta\r", .asOrdinaryUser = false});
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(piped.out, "");

    EXPECT_EQ(fixture.ok({"list", book}), kListHeader + "1\t0\t0\tapple, red\n2\t0\t0\tsay \"hi\"\n3\t0\t0\t犬\n"
                                                        "4\t0\t0\t～\n5\t0\t0\t猫\n6\t0\t0\tq\n");
    EXPECT_NE(fixture.ok({"show", book, "2"}).find("【答え】\nやあ\nこんにちは\n"), std::string::npos);
}

// A spreadsheet's "CSV UTF-8" of cp932 data: variant kanji (神 U+FA19, 塚 U+FA10, 凞 U+FA15), the Angstrom
// sign U+212B, and Å U+00C5 as keyboards type it, which the book keeps as the Angstrom sign.
TEST(ImportTest, EveryCharacterACp932ListHoldsSurvivesFromUtf8)
{
    BookFixture fixture;
    const std::string book = fixture.newBook("B");
    const std::string variants[] = {"\xEF\xA8\x99", "\xEF\xA8\x90", "\xEF\xA8\x95", "\xE2\x84\xAB"};
    std::string list;
    std::string expected = kListHeader;
    for (std::size_t i = 0; i < std::size(variants); ++i) {
        list += variants[i] + ",x\n";
        expected += std::to_string(i + 1) + "\t0\t0\t" + variants[i] + "\n";
    }
    writeFile(fixture.path("names.csv"), list + "\xC3\x85,x\n");
    fixture.ok({"import", book, fixture.path("names.csv")});
    EXPECT_EQ(fixture.ok({"list", book}), expected + "5\t0\t0\t\xE2\x84\xAB\n");
}

// Three bad rows in a list of a thousand: all three are named with their lines, and nothing is imported.
TEST(ImportTest, NamesEveryRowThatCannotBeImported)
{
    BookFixture fixture;
    const std::string book = fixture.newBook("B");
    const auto before = fixture.bookFiles(book);
    std::string list;
    for (int i = 1; i <= 1000; ++i) {
        list += i == 7     ? "𠮷\tx\n"
                : i == 500 ? "\"\"\t\" \"\n"
                : i == 998 ? "a\tb\tc\n"
                           : "q" + std::to_string(i) + "\ta\n";
    }
    writeFile(fixture.path("words.tsv"), list);
    const std::string name = "sumire-book: " + fixture.path("words.tsv");
    const ToolResult refused = runTool({"import", book, fixture.path("words.tsv")});
    EXPECT_EQ(refused.status, 1);
    const auto reason = [](WordList::Code code) { return std::string(WordList::Error(code).message); };
    EXPECT_EQ(refused.err, name + ":7: 「𠮷」(U+20BB7) は" + reason(WordList::Unencodable) + "\n" + name + ":500: " +
                               reason(WordList::EmptyRow) + "\n" + name + ":998: " + reason(WordList::ExtraColumn) +
                               "\n" + name + ": 取り込めない行があるため、何も取り込んでいません (3 行)。\n");
    EXPECT_EQ(fixture.bookFiles(book), before);

    std::string many;
    for (int i = 0; i < 30; ++i) {
        many += "no separator\n";
    }
    writeFile(fixture.path("many.tsv"), many);
    const ToolResult counted = runTool({"import", book, fixture.path("many.tsv")});
    EXPECT_NE(counted.err.find("many.tsv:20: "), std::string::npos) << counted.err;
    EXPECT_EQ(counted.err.find("many.tsv:21: "), std::string::npos) << counted.err;
    EXPECT_NE(counted.err.find("many.tsv: ほか 10 行。\n"), std::string::npos) << counted.err;
    EXPECT_NE(counted.err.find("many.tsv: 取り込めない行があるため、何も取り込んでいません (30 行)。"),
              std::string::npos)
        << counted.err;
}

// The files the import job refuses in its own test are refused by the tool in the job's words, nothing added.
TEST(ImportTest, TheToolRefusesWhatTheImportJobRefuses)
{
    BookFixture fixture;
    const std::string book = fixture.newBook("B");
    const auto before = fixture.bookFiles(book);
    const struct {
        const char* name;
        std::string bytes;
        std::string err;
    } cases[] = {
        {"empty.csv", "\r\n \n", ": 取り込む問題がありません。\n"},
        {"sided.csv", ",答えだけ\n問題だけ,\n",
         ":1: 問題文が空です。1列目に問題文を書いてください。\n@:2: 答えが空です。2列目に答えを書いてください。\n@: "
         "取り込めない行があるため、何も取り込んでいません (2 行)。\n"},
    };
    for (const auto& row : cases) {
        writeFile(fixture.path(row.name), row.bytes);
        const ToolResult refused = runTool({"import", book, fixture.path(row.name)});
        EXPECT_EQ(refused.status, 1) << row.name;
        std::string expected = "sumire-book: " + fixture.path(row.name) + row.err;
        for (std::size_t at; (at = expected.find('@')) != std::string::npos;) {
            expected.replace(at, 1, "sumire-book: " + fixture.path(row.name));
        }
        EXPECT_EQ(refused.err, expected) << row.name;
    }
    EXPECT_EQ(fixture.bookFiles(book), before);
}

TEST(ImportTest, ALoneQuoteInATsvIsTextAndItsLineIsNoted)
{
    BookFixture fixture;
    const std::string book = fixture.newBook("B");
    writeFile(fixture.path("marks.tsv"), "引用符\tquote\n\"\t″、“、”\n\"x\ty\n");
    const ToolResult result = runTool({"import", book, fixture.path("marks.tsv")});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "sumire-book: 警告: " + fixture.path("marks.tsv") +
                              ": 2、3 行目: \" で始まる値に閉じる \" がないため、\" を文字として読みました。\n");
    EXPECT_EQ(fixture.ok({"list", book}), kListHeader + "1\t0\t0\t引用符\n2\t0\t0\t\"\n3\t0\t0\t\"x\n");
}

// A list far longer than a book holds is refused as soon as its rows pass what the book can take.
TEST(ImportTest, AListLongerThanTheBookCanTakeIsRefused)
{
    BookFixture fixture;
    const std::string book = fixture.newBook("B");
    std::string list;
    for (int i = 0; i < Book::kMaxQuestions + 1; ++i) {
        list += "q,a\n";
    }
    writeFile(fixture.path("long.csv"), list);
    const ToolResult refused = runTool({"import", book, fixture.path("long.csv")});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find(
                  "long.csv: 問題集に入りきらないため、何も取り込んでいません (追加できるのはあと 32766 問まで)。"),
              std::string::npos)
        << refused.err;
    EXPECT_EQ(fixture.ok({"list", book}), kListHeader);
}

// EUC-JP with kanji reads in EUC-JP alone and goes in unasked; kana alone read as cp932 too, and the tool names
// both readings and leaves the choice to --encoding.
TEST(ImportTest, EucJpIsReadWhenItIsTheOneReadingAndNamedWhenItIsNot)
{
    BookFixture fixture;
    const std::string book = fixture.newBook("B");
    // "東京,Tokyo", "大阪,Osaka" and "日本語の単語,にほんご" in EUC-JP.
    writeFile(fixture.path("kanji.csv"), "\xC5\xEC\xB5\xFE,Tokyo\n\xC2\xE7\xBA\xE5,Osaka\n\xC6\xFC\xCB\xDC\xB8\xEC\xA4"
                                         "\xCE\xC3\xB1\xB8\xEC,\xA4\xCB\xA4\xDB\xA4\xF3\xA4\xB4\n");
    EXPECT_EQ(fixture.ok({"import", book, fixture.path("kanji.csv")}), "問題集「B」に 3 問を追加しました。\n");
    EXPECT_NE(fixture.ok({"show", book, "3"}).find("日本語の単語\n\n【答え】\nにほんご\n"), std::string::npos);

    // "りんご<TAB>りんごの実" in EUC-JP.
    writeFile(fixture.path("old.txt"), "\xA4\xEA\xA4\xF3\xA4\xB4\t\xA4\xEA\xA4\xF3\xA4\xB4\xA4\xCE\xBC\xC2\n");
    const ToolResult asked = runTool({"import", book, fixture.path("old.txt"), "--quiet"});
    EXPECT_EQ(asked.status, 1);
    EXPECT_NE(asked.err.find(fixture.path("old.txt") + " は cp932、EUC-JP のどれとしても読める"), std::string::npos)
        << asked.err;
    EXPECT_NE(asked.err.find("--encoding euc-jp"), std::string::npos) << asked.err;

    fixture.ok({"import", book, fixture.path("old.txt"), "--encoding", "euc-jp"});
    EXPECT_NE(fixture.ok({"show", book, "4"}).find("りんご\n\n【答え】\nりんごの実\n"), std::string::npos);
}

TEST(ImportTest, AnExportWhoseSidePictureCannotBeReadImportsNothing)
{
    BookFixture fixture;
    std::filesystem::create_directory(fixture.path("out"));
    const std::string source = fixture.newBook("SOURCE");
    const std::string picture = fixture.writeBmp("p.bmp", 8, 8);
    fixture.ok({"add", source, "--question", "one", "--answer", "1", "--answer-image", picture});
    fixture.ok({"add", source, "--question", "two", "--answer", "2", "--question-image", picture});
    fixture.ok({"export", source, fixture.path("out/E.TXT")});
    const std::string book = fixture.newBook("B");
    const auto before = fixture.bookFiles(book);

    // A side file whose name came back in small letters is found all the same.
    std::filesystem::rename(fixture.path("out/E1A.JPG"), fixture.path("out/e1a.jpg"));
    // One that is there but cannot be read: a link to nothing.
    std::filesystem::remove(fixture.path("out/E2Q.JPG"));
    std::filesystem::create_symlink(fixture.path("gone.jpg"), fixture.path("out/E2Q.JPG"));
    const ToolResult broken = runTool({"import", book, fixture.path("out/E.TXT")});
    EXPECT_EQ(broken.status, 1);
    EXPECT_EQ(broken.err, "sumire-book: " + fixture.path("out/E.TXT") + ":10: 画像か音声のファイルを読み込めません (" +
                              fixture.path("out/E2Q.JPG") + ": ファイルがありません)。\n");
    EXPECT_EQ(fixture.bookFiles(book), before);

    std::filesystem::remove(fixture.path("out/E2Q.JPG"));
    std::filesystem::copy_file(fixture.path("out/e1a.jpg"), fixture.path("out/E2Q.JPG"));
    fixture.ok({"import", book, fixture.path("out/E.TXT")});
    EXPECT_NE(fixture.ok({"show", book, "1"}).find("【答え】\n1\n画像: 8 x 8\n"), std::string::npos);
}

// The tool tells a failed import at its line in the sentence the window shows (WordListImportTest).
TEST(ImportTest, AFailedImportIsToldInTheWindowsSentence)
{
    BookFixture fixture;
    const std::string book = fixture.newBook("B");
    const sumire::test::BrokenImport broken = sumire::test::BrokenImport::write(fixture.path("."));
    const ToolResult refused = runTool({"import", book, broken.path});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err,
              "sumire-book: " + broken.path + ":" + std::to_string(broken.line) + ": " + broken.sentence + "\n");
}

// A FIFO or a device named as an input is refused at once, never waited on or read without end; the book
// stays as it was.
TEST(ImportTest, OnlyRegularFilesAreTakenAsInputs)
{
    BookFixture fixture;
    std::filesystem::create_directory(fixture.path("out"));
    const std::string source = fixture.newBook("SOURCE");
    fixture.ok(
        {"add", source, "--question", "one", "--answer", "1", "--answer-image", fixture.writeBmp("p.bmp", 8, 8)});
    fixture.ok({"export", source, fixture.path("out/E.TXT")});
    std::filesystem::remove(fixture.path("out/E1A.JPG"));
    const std::string book = fixture.newBook("B");
    const auto before = fixture.bookFiles(book);
    const std::string fifo = fixture.path("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(mkfifo(fixture.path("out/E1A.JPG").c_str(), 0600), 0);

    const struct {
        std::vector<std::string> args;
        std::string refused;
    } cases[] = {
        {{"import", book, fifo}, fifo},
        {{"import", book, "/dev/zero"}, "/dev/zero"},
        {{"import", book, fixture.path("out/E.TXT")}, fixture.path("out/E1A.JPG")},
        {{"add", book, "--question", "q", "--answer", "a", "--question-sound", fifo}, fifo},
    };
    for (const auto& run : cases) {
        const ToolResult result = runTool(run.args);
        EXPECT_EQ(result.status, 1) << run.args[2];
        EXPECT_NE(result.err.find(run.refused), std::string::npos) << result.err;
        EXPECT_NE(result.err.find("読み込めません ("), std::string::npos) << result.err;
        EXPECT_NE(result.err.find("通常のファイルではありません)。"), std::string::npos) << result.err;
        EXPECT_EQ(fixture.bookFiles(book), before);
    }
}

// A text or a sound over what a book holds is refused with the limit, before the book is touched.
TEST(ImportTest, AContentOverItsLimitIsRefusedWithTheLimit)
{
    BookFixture fixture;
    const std::string book = fixture.newBook("B");
    const auto before = fixture.bookFiles(book);
    writeFile(fixture.path("long.csv"), "short,ok\n" + std::string(1024 * 1024, 'x') + ",answer\n");
    const ToolResult longText = runTool({"import", book, fixture.path("long.csv")});
    EXPECT_EQ(longText.status, 1);
    EXPECT_NE(longText.err.find("cp932 で 1048575 バイトまで"), std::string::npos) << longText.err;

    // A WAV's header, then nothing but room: the file claims 129 MiB without taking it.
    const std::string wav = fixture.writeWav("large.wav", 8);
    std::filesystem::resize_file(wav, std::uintmax_t{129} << 20);
    const ToolResult largeSound = runTool({"add", book, "--question", "q", "--answer", "a", "--answer-sound", wav});
    EXPECT_EQ(largeSound.status, 1);
    EXPECT_NE(largeSound.err.find(wav + ": " + ContentFile::Error(ContentFile::SoundTooLarge).message),
              std::string::npos)
        << largeSound.err;
    EXPECT_EQ(fixture.bookFiles(book), before);
}

} // namespace
} // namespace sumire::cli::test
