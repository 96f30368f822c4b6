#include "BookFiles.h"
#include "QuestionFixtures.h"

#include "book/TextExport.h"
#include "storage/FileReader.h"
#include "storage/NoticeLog.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <iconv.h>

using namespace sumire;
using namespace sumire::test;

namespace {

// `text` (UTF-8) in code page 932, as the export file holds it.
std::string cp932(const std::string& text)
{
    iconv_t cd = iconv_open("CP932", "UTF-8");
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
    std::string in = text;
    std::string out(in.size() * 2, '\0');
    char* inPtr = in.data();
    char* outPtr = out.data();
    std::size_t inLeft = in.size();
    std::size_t outLeft = out.size();
    EXPECT_NE(iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft), static_cast<std::size_t>(-1));
    iconv_close(cd);
    out.resize(out.size() - outLeft);
    return out;
}

std::string separator(int number)
{
    return cp932("＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝（問題番号：" + std::to_string(number) +
                 "）\r\n");
}

// The file text of one question whose sides hold the given cp932 texts and URLs ("" for none).
std::string exported(int number, const std::string& question, const std::string& questionUrl, const std::string& answer,
                     const std::string& answerUrl)
{
    const auto side = [](const std::string& text, const std::string& url) {
        return (text.empty() ? cp932("（問題文なし）") : text) + "\r\n\r\n" +
               (url.empty() ? "" : "[" + url + "]\r\n\r\n");
    };
    return separator(number) + cp932("【問題】\r\n\r\n") + side(question, questionUrl) + cp932("【答え】\r\n\r\n") +
           side(answer, answerUrl);
}

class TextExportTest : public testing::Test {
protected:
    void SetUp() override { book.open(files.index()); }
    bool run(const std::string& path, std::vector<std::int32_t> indices, std::function<bool(std::size_t)> progress = {})
    {
        warnings.clear();
        NoticeLog told;
        TextExport textExport(book, told);
        textExport.setProgress(std::move(progress));
        const bool written = textExport.run(path, indices);
        for (const Notice& notice : told.notices()) {
            EXPECT_EQ(notice.kind, Notice::Kind::Warning);
            warnings.push_back(notice.text);
        }
        return written;
    }

    BookFiles files;
    EditBook book{NoticeSink::unheard()};
    TempDir out;
    // What the last run warned of, in order.
    std::vector<std::string> warnings;
};

} // namespace

TEST_F(TextExportTest, FixedPiecesAreTheIntendedTextInCodePage932)
{
    std::string equals;
    for (int i = 0; i < 30; ++i) {
        equals += "\x81\x81";
    }
    EXPECT_EQ(separator(12), equals + "\x81\x69\x96\xE2\x91\xE8\x94\xD4\x8D\x86\x81\x46"
                                      "12\x81\x6A\r\n");
    EXPECT_EQ(cp932("【問題】（問題文なし）【答え】"),
              "\x81\x79\x96\xE2\x91\xE8\x81\x7A\x81\x69\x96\xE2\x91\xE8\x95\xB6\x82\xC8\x82\xB5\x81\x6A"
              "\x81\x79\x93\x9A\x82\xA6\x81\x7A");
}

TEST_F(TextExportTest, QuestionWithoutContentsIsTheSeparatorHeadingsAndPlaceholders)
{
    book.add(Question{});
    // A side with a text object that holds no string counts as without text.
    Question emptyText;
    emptyText.answerSide.text = std::make_unique<Text>();
    emptyText.questionSide.supple = makeSupple("   ");
    book.add(emptyText);
    const std::string path = out.file("LIST.TXT");
    EXPECT_TRUE(run(path, {0, 1}));
    EXPECT_EQ(readText(path), exported(1, "", "", "", "") + exported(2, "", "", "", ""));
    EXPECT_EQ(filesIn(out.path()), std::vector<std::string>{"LIST.TXT"});
    EXPECT_EQ(warnings, std::vector<std::string>{});
    EXPECT_EQ(book.editIndex(), 1);
}

TEST_F(TextExportTest, ContentsGoToTheTextAndSideFilesNamedAfterIt)
{
    book.add(textQuestion("skipped", "skipped"));
    Question full = fullQuestion("x");
    // Book texts are cp932 bytes and go out as they are: 日本語 and a half-width katakana.
    full.questionSide.text = makeText("\x93\xFA\x96\x7B\x8C\xEA\xB1\r\nline two");
    book.add(full);
    const std::string path = out.file("REVIEW.TXT");
    EXPECT_TRUE(run(path, {1}));

    EXPECT_EQ(readText(path), exported(2, "\x93\xFA\x96\x7B\x8C\xEA\xB1\r\nline two", "http://q.example/x", "A x",
                                       "http://a.example/x"));
    EXPECT_EQ(filesIn(out.path()),
              (std::vector<std::string>{"REVIEW.TXT", "REVIEW2A.JPG", "REVIEW2A.WAV", "REVIEW2Q.JPG", "REVIEW2Q.WAV"}));
    const Bytes wav = readFile(out.file("REVIEW2A.WAV"));
    EXPECT_EQ(wav,
              Bytes(full.answerSide.sound->buffer(), full.answerSide.sound->buffer() + full.answerSide.sound->size()));
    FileReader reader;
    reader.Open(out.file("REVIEW2Q.JPG"));
    Image image;
    image.Load(Image::kFormatJpeg, reader);
    EXPECT_EQ(image.width(), full.questionSide.image->width());
    EXPECT_EQ(image.height(), full.questionSide.image->height());
    // The pictures are the JPEGs the book stores, byte for byte: the segments' bytes behind their two words.
    const Bytes images = readFile(files.data(DataFile::Images));
    const IndexRecord& record = book.records()[1];
    for (const auto& [name, offset] :
         {std::pair{"REVIEW2Q.JPG", record.questionImage}, std::pair{"REVIEW2A.JPG", record.answerImage}}) {
        const auto begin = images.begin() + offset + 8;
        EXPECT_EQ(readFile(out.file(name)), Bytes(begin, begin + wordAt(images, offset))) << name;
    }
}

// A picture whose JPEG headers are damaged cannot be read, as when pictures were decoded for the export:
// the question is reported and skipped.
TEST_F(TextExportTest, AQuestionWhosePictureHeadersAreDamagedIsReportedAndSkipped)
{
    book.add(fullQuestion("1"));
    book.add(textQuestion("q2", "a2"));
    const std::uint32_t answerImage = book.records()[0].answerImage;
    book.close();
    Bytes images = readFile(files.data(DataFile::Images));
    // No longer the start-of-image marker.
    images[answerImage + 8] = 0x00;
    writeFile(files.data(DataFile::Images), images);
    book.open(files.index());

    const std::string path = out.file("OUT.TXT");
    EXPECT_TRUE(run(path, {0, 1}));
    EXPECT_EQ(warnings,
              std::vector<std::string>{"問題番号1の問題の出力に失敗しました (" + files.data(DataFile::Images) +
                                       ": 問題番号1の問題: 画像ファイル (.FIG)の内容を読めません)。"});
    EXPECT_EQ(readText(path), exported(2, "q2", "", "a2", ""));
    EXPECT_EQ(filesIn(out.path()), std::vector<std::string>{"OUT.TXT"});
}

// The text goes to its file in blocks of 64 KiB, not piece by piece: beyond the calls that read the
// questions, the export makes only a few file calls.
TEST_F(TextExportTest, TheTextGoesOutInLargeBlocks)
{
    constexpr int kQuestions = 12;
    std::vector<std::int32_t> all;
    for (int i = 0; i < kQuestions; ++i) {
        book.add(textQuestion(std::string(12000, static_cast<char>('a' + i)), "a" + std::to_string(i)));
        all.push_back(i);
    }
    FileFaults::reset();
    for (const std::int32_t index : all) {
        book.select(index, Book::Pictures::Stored);
    }
    const std::uint64_t reading = FileFaults::calls();
    FileFaults::reset();
    const std::string path = out.file("OUT.TXT");
    EXPECT_TRUE(run(path, all));
    const std::uint64_t exporting = FileFaults::calls();
    FileFaults::reset();

    const std::uint64_t blocks = (readFile(path).size() + 65535) / 65536;
    ASSERT_GE(blocks, 2u);
    // The opening and the final flush besides the blocks.
    EXPECT_LE(exporting - reading, blocks + 2);
}

// A text file that takes no bytes is told as one that cannot be written, and the export reports nothing
// else.
TEST_F(TextExportTest, AFailedWriteOfTheTextIsReportedAsBefore)
{
    if (!fileExists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full here";
    }
    book.add(textQuestion("q", "a"));
    EXPECT_FALSE(run("/dev/full", {0}));
    EXPECT_EQ(warnings,
              std::vector<std::string>{"問題の出力に失敗しました (/dev/full: 通常のファイルではありません)。"});
}

TEST_F(TextExportTest, QuestionsGoOutInAscendingOrderAndSideFilesKeepDotsOfDirectories)
{
    for (int i = 0; i < 10; ++i) {
        Question question = textQuestion("q" + std::to_string(i), "a" + std::to_string(i));
        question.answerSide.sound = makeSound(10);
        book.add(question);
    }
    std::filesystem::create_directory(out.file("A.B"));
    const std::string path = out.file("A.B/LIST");
    EXPECT_TRUE(run(path, {9, 1}));
    EXPECT_EQ(readText(path), exported(2, "q1", "", "a1", "") + exported(10, "q9", "", "a9", ""));
    EXPECT_EQ(filesIn(out.file("A.B")), (std::vector<std::string>{"LIST", "LIST10A.WAV", "LIST2A.WAV"}));
    EXPECT_EQ(book.editIndex(), 9);

    EXPECT_EQ(TextExport::sideFileBase("/a.b/c.d.txt"), "/a.b/c.d");
    EXPECT_EQ(TextExport::sideFileBase("/a.b/c"), "/a.b/c");
    EXPECT_EQ(TextExport::sideFileBase("name.TXT"), "name");
}

TEST_F(TextExportTest, EachFailureIsReportedWithItsMessageAndTheExportGoesOn)
{
    book.add(fullQuestion("1"));
    book.add(textQuestion("q2", "a2"));
    book.add(textQuestion("q3", "a3"));
    // Question 2 cannot be read: its answer text runs past the end of the file.
    const std::uint32_t answerText = book.records()[1].answerText;
    book.close();
    Bytes damaged = readFile(files.data(DataFile::Texts));
    damaged[answerText] = 0xFF;
    writeFile(files.data(DataFile::Texts), damaged);
    book.open(files.index());
    // The question side's image of question 1 cannot be created: a directory holds its name.
    const std::string path = out.file("OUT.TXT");
    std::filesystem::create_directory(out.file("OUT1Q.JPG"));

    EXPECT_TRUE(run(path, {0, 1, 2}));
    EXPECT_EQ(
        warnings,
        (std::vector<std::string>{
            "問題番号1の問題用画像の出力に失敗しました (" + out.file("OUT1Q.JPG") + ": ファイルではなくフォルダです)。",
            "問題番号2の問題の出力に失敗しました (" + files.data(DataFile::Texts) +
                ": 問題番号2の問題: 問題ファイル (.Q_A)の答え側の部分がファイルの終わり (68) を越えています)。",
        }));
    EXPECT_EQ(readText(path),
              exported(1, "Q 1", "http://q.example/1", "A 1", "http://a.example/1") + exported(3, "q3", "", "a3", ""));
    EXPECT_TRUE(fileExists(out.file("OUT1Q.WAV")));
    EXPECT_TRUE(fileExists(out.file("OUT1A.JPG")));

    const std::string unwritable = out.file("missing/OUT.TXT");
    EXPECT_FALSE(run(unwritable, {2}));
    EXPECT_EQ(warnings,
              std::vector<std::string>{"問題の出力に失敗しました (" + unwritable + ": ファイルがありません)。"});

    // The book's own files are held by the book: choosing one of them is refused, and it keeps its bytes.
    const std::string held = files.data(DataFile::Texts);
    const Bytes texts = readFile(held);
    EXPECT_FALSE(run(held, {2}));
    EXPECT_EQ(warnings,
              std::vector<std::string>{"問題の出力に失敗しました (" + held + ": 他のプログラムが使用中です)。"});
    EXPECT_EQ(readFile(held), texts);
}

TEST_F(TextExportTest, ProgressIsToldEachQuestionAndACancelLeavesNoTextFile)
{
    for (int i = 0; i < 3; ++i) {
        book.add(textQuestion("q" + std::to_string(i), "a" + std::to_string(i)));
    }
    const std::string path = out.file("OUT.TXT");
    std::vector<std::size_t> told;
    const auto record = [&](std::size_t done) {
        told.push_back(done);
        return true;
    };
    EXPECT_TRUE(run(path, {2, 0, 1}, record));
    EXPECT_EQ(told, (std::vector<std::size_t>{1, 2, 3}));

    // An earlier export stands at the path; cancelling after the second question removes the file.
    EXPECT_FALSE(run(path, {0, 1, 2}, [](std::size_t done) { return done < 2; }));
    EXPECT_FALSE(fileExists(path));
    EXPECT_EQ(warnings, std::vector<std::string>{});
}
