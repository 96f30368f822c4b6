#include "import/ImportFile.h"

#include "book/EditBook.h"
#include "content/Cp932.h"
#include "content/Text.h"
#include "platform/posix/File.h"
#include "support/Noise.h"
#include "support/TempDir.h"
#include "support/Wav.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

namespace sumire {
namespace {

using test::TempDir;
using test::writeFile;

constexpr auto kDetect = TextDecoder::Encoding::Detect;

template <typename Call> ImportFile::Error errorOf(Call&& call)
{
    try {
        call();
    } catch (const ImportFile::Error& error) {
        return error;
    }
    ADD_FAILURE() << "no error";
    return ImportFile::Error(ImportFile::Code::Count);
}

// The separator line of question `number` in an export file, in UTF-8 as the tests write it.
std::string separator(int number)
{
    return "＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝（問題番号：" + std::to_string(number) +
           "）\r\n";
}

// An export file of one question whose answer text is `answer`.
std::string exportFile(const std::string& answer)
{
    return separator(1) + "【問題】\r\n\r\nq\r\n\r\n【答え】\r\n\r\n" + answer + "\r\n\r\n";
}

TEST(ImportFileTest, TheExtensionChoosesTheSeparatorBeforeTheFirstLine)
{
    const TempDir dir;
    const struct {
        const char* name;
        std::string question;
    } cases[] = {
        {"list.csv", "a\tb"},
        {"LIST.Csv", "a\tb"},
        {"list.tsv", "a"},
        // Any other name: the first line has a tab, so the list is tab-separated.
        {"list.txt", "a"},
    };
    for (const auto& row : cases) {
        const std::string path = dir.file(row.name);
        // The line holds both separators, so the question shows which one was used: a comma gives
        // "a\tb", a tab gives "a".
        writeFile(path, "a\tb,c\n");
        const ImportFile::Result result = ImportFile::read(path, kDetect, SIZE_MAX);
        ASSERT_EQ(result.questions.size(), 1u) << row.name;
        EXPECT_EQ(result.questions[0].question.text, row.question) << row.name;
    }
}

// Each fault of the file names its line and, for a file beside it, that file with the system's reason; the sentence
// the user reads is made from them.
TEST(ImportFileTest, AFileThatCannotBeReadIsTheImportsOwnFaultWithItsReasonAndLine)
{
    const TempDir dir;
    writeFile(dir.file("bytes.tsv"), "a\tb\n\x82\xE8\t\xFF\n");
    writeFile(dir.file("E.TXT"), exportFile("𠮷"));
    writeFile(dir.file("F.TXT"), separator(1) + "x\r\n");
    writeFile(dir.file("L.TXT"), exportFile(std::string(TextDecoder::kMaxLineBytes + 1, 'x')));
    writeFile(dir.file("S.TXT"), exportFile("a"));
    std::filesystem::create_symlink(dir.file("gone.jpg"), dir.file("S1A.JPG"));
    writeFile(dir.file("large.tsv"), "");
    std::filesystem::resize_file(dir.file("large.tsv"), ImportFile::kMaxBytes + 1);
    const struct {
        std::string path;
        ImportFile::Code code;
        std::size_t line;
        int reason;
        std::string file;
        std::string sentence;
    } cases[] = {
        {dir.file("none.tsv"), ImportFile::Unreadable, 0, ENOENT, "",
         "ファイルを読み込めません (ファイルがありません)。"},
        {dir.path(), ImportFile::Unreadable, 0, EISDIR, "",
         "ファイルを読み込めません (ファイルではなくフォルダです)。"},
        {dir.file("large.tsv"), ImportFile::TooLarge, 0, 0, "", "ファイルが大きすぎます (256 MiB まで)。"},
        {dir.file("bytes.tsv"), ImportFile::Undecodable, 2, 0, "",
         "UTF-8、cp932 (Shift_JIS)、EUC-JP のどれとしても読めないバイト列があります。"},
        {dir.file("E.TXT"), ImportFile::Undecodable, 8, 0, "",
         "「𠮷」(U+20BB7) は問題集の文字コード (cp932) で表せない文字です。"},
        {dir.file("F.TXT"), ImportFile::NotExportForm, 1, 0, "",
         "区切り行の後に「【問題】」の見出しと空行がありません。問題文に区切り行と同じ行があると取り込めません。"},
        {dir.file("L.TXT"), ImportFile::TextTooLong, 8, 0, "", "文章が長すぎます (cp932 で 1048575 バイトまで)。"},
        {dir.file("S.TXT"), ImportFile::Unreadable, 1, ENOENT, dir.file("S1A.JPG"),
         "画像か音声のファイルを読み込めません (" + dir.file("S1A.JPG") + ": ファイルがありません)。"},
    };
    for (const auto& row : cases) {
        const ImportFile::Error error = errorOf([&] { ImportFile::read(row.path, kDetect, SIZE_MAX); });
        EXPECT_EQ(error.kind(), row.code) << row.path;
        EXPECT_EQ(error.cause.line, row.line) << row.path;
        EXPECT_EQ(error.cause.reason, row.reason) << row.path;
        EXPECT_EQ(error.cause.file, row.file) << row.path;
        EXPECT_EQ(describe(error), row.sentence) << row.path;
    }
}

class ImportAddTest : public testing::Test {
protected:
    ImportAddTest() { emptyBook(); }

    // The book B, made anew without questions and open.
    void emptyBook()
    {
        // The book is closed before its five files are emptied and opened again after that, so it
        // starts from the new files. The constructor also comes through here, when the book has
        // not been opened yet.
        book.close();
        for (const char* extension : {"IDX", "Q_A", "FIG", "SND", "ETC"}) {
            writeFile(dir.file(std::string("B.") + extension), "");
        }
        book.open(dir.file("B.IDX"));
    }

    // The sound goes to the answer side. The line is whatever the test passes, so an error can be
    // traced to it rather than to the position in the list.
    static ImportedQuestion question(std::size_t line, const std::string& text, const std::string& sound = {})
    {
        ImportedQuestion imported;
        imported.question.text = text;
        imported.answer.soundPath = sound;
        imported.line = line;
        return imported;
    }

    static bool keepGoing(std::size_t) { return true; }

    TempDir dir;
    EditBook book{NoticeSink::unheard()};
};

TEST_F(ImportAddTest, AddsEveryQuestionWithItsSound)
{
    const std::string wav = dir.file("a.wav");
    test::writeFile(wav, test::makeWav({}, 16));
    std::vector<std::size_t> told;
    // The callback gets the number of questions added so far, here 1 and then 2, and returns true
    // to let the add go on.
    EXPECT_TRUE(ImportFile::add(book, {question(1, "one"), question(2, "two", wav)}, [&](std::size_t added) {
        told.push_back(added);
        return true;
    }));
    EXPECT_EQ(told, (std::vector<std::size_t>{1, 2}));
    ASSERT_EQ(book.count(), 2);
}

// A question that cannot be added names its line and the file at fault, and takes back the questions before it.
TEST_F(ImportAddTest, AQuestionThatCannotBeAddedNamesItsLineAndFileAndAddsNothing)
{
    writeFile(dir.file("text.wav"), "not a sound");
    const struct {
        ImportedQuestion faulty;
        ImportFile::Code code;
        std::string file;
        int reason;
    } cases[] = {
        {question(7, "q", dir.file("none.wav")), ImportFile::Unreadable, dir.file("none.wav"), ENOENT},
        {question(7, "q", dir.file("text.wav")), ImportFile::ContentRefused, dir.file("text.wav"), 0},
        {question(7, std::string(Text::kMaxSize, 'x')), ImportFile::TextTooLong, "", 0},
    };
    for (const auto& row : cases) {
        const ImportFile::Error error = errorOf([&] {
            ImportFile::add(book, {question(1, "first"), row.faulty}, keepGoing);
        });
        EXPECT_EQ(error.kind(), row.code) << row.file;
        EXPECT_EQ(error.cause.line, 7u) << row.file;
        EXPECT_EQ(error.cause.file, row.file);
        EXPECT_EQ(error.cause.reason, row.reason) << row.file;
        EXPECT_EQ(book.count(), 0);
    }
    EXPECT_FALSE(ImportFile::add(book, {question(1, "a"), question(2, "b")}, [](std::size_t) { return false; }));
    EXPECT_EQ(book.count(), 0);
}

// A full disk while the questions go into the book is the book's failure, naming its file and the reason, at
// whichever call it comes; the lines are not at fault, and the book holds all of the questions or none.
TEST_F(ImportAddTest, TheBooksOwnFailureComesOutAsTheBooksWithItsFileAndReason)
{
    // Texts that hardly compress, so that the adds themselves fill the appender's block and write it.
    const std::string text = test::noise(700 * 1024);
    const std::vector<ImportedQuestion> questions{question(1, text), question(2, text), question(3, text)};
    int failures = 0;
    for (std::uint64_t n = 1;; ++n) {
        SCOPED_TRACE(n);
        emptyBook();
        FileFaults::failCall(n, ENOSPC);
        try {
            ImportFile::add(book, questions, keepGoing);
        } catch (const Book::Error& error) {
            ++failures;
            EXPECT_EQ(error.cause.reason, ENOSPC);
            EXPECT_FALSE(error.cause.file.empty());
        }
        const bool faultHit = FileFaults::calls() >= n;
        FileFaults::reset();
        book.close();
        book.open(dir.file("B.IDX"));
        EXPECT_TRUE(book.count() == 0 || book.count() == 3) << book.count();
        if (!faultHit) {
            EXPECT_EQ(book.count(), 3);
            break;
        }
        ASSERT_LT(n, 200u);
    }
    EXPECT_GT(failures, 0);
}

} // namespace
} // namespace sumire
