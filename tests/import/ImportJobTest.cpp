// The import job as the window and the tool both run it, driven by a listener that answers as a script says: the
// encoding found or asked for, the room left in the book, the files it refuses, its warnings and its progress.
#include "import/ImportJob.h"

#include "book/EditBook.h"
#include "content/Cp932.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <vector>

namespace sumire {
namespace {

using Encoding = TextDecoder::Encoding;
using test::TempDir;
using test::writeFile;

// Answers as it is told to and keeps what it was asked and told.
class ScriptedListener : public ImportListener {
public:
    // Empty stands for a user who picks nothing; the job then ends with EncodingNotChosen.
    std::optional<Encoding> answer;
    // progress asks to stop once this many questions are added; the default is out of reach of a
    // real list.
    std::size_t stopAt = SIZE_MAX;

    std::vector<EncodingQuestion> questions;
    std::vector<ImportWarning> warnings;
    std::size_t lastProgress = 0;

    std::optional<Encoding> chooseEncoding(const EncodingQuestion& question) override
    {
        questions.push_back(question);
        return answer;
    }
    bool progress(std::size_t added, std::size_t total) override
    {
        EXPECT_LE(added, total);
        lastProgress = added;
        // With stopAt at 1, the call for the first question, where added is 1, already returns
        // false and stops the run.
        return added < stopAt;
    }
    void warn(const ImportWarning& warning) override { warnings.push_back(warning); }
    void tell(const Notice&) override { ADD_FAILURE() << "a text file's import tells no notice"; }
};

// Each test starts with an empty book named 基本, made of five empty files that are written before
// the IDX one is opened. The book's name shows up in the job's closing message.
class ImportJobTest : public testing::Test {
protected:
    ImportJobTest()
    {
        for (const char* extension : {"IDX", "Q_A", "FIG", "SND", "ETC"}) {
            writeFile(dir.file(std::string("基本.") + extension), "");
        }
        book.open(dir.file("基本.IDX"));
    }

    // Reads the stored question texts back in book order, turned from cp932 to UTF-8 so that they
    // compare with the literals here. The question side's text is dereferenced, so call this just
    // on books whose questions have one.
    std::vector<std::string> questionTexts()
    {
        std::vector<std::string> texts;
        for (std::int32_t i = 0; i < book.count(); ++i) {
            Question question;
            book.readTexts(i, question);
            texts.push_back(Cp932::toUtf8(question.questionSide.text->text()));
        }
        return texts;
    }

    TempDir dir;
    // Declared after dir, so that it is constructed after the directory and destroyed before it.
    EditBook book{NoticeSink::unheard()};
    ScriptedListener listener;
};

// "いぬ,ねこ" and "東京,Tokyo" in EUC-JP: the kana are valid cp932 as well, the kanji are not.
const std::string kEucJpKana = "\xA4\xA4\xA4\xCC,\xA4\xCD\xA4\xB3\n";
// With cp932 ruled out by the kanji, EUC-JP is the one reading left, and the job settles on it
// without asking.
const std::string kEucJpKanji = "\xC5\xEC\xB5\xFE,Tokyo\n\xC2\xE7\xBA\xE5,Osaka\n";
// "ｱｲ,ｳｴ" in cp932, whose half-width katakana are two EUC-JP kanji each.
const std::string kCp932Katakana = "\xB1\xB2\xB3\xB4,\xB3\xB4\xB5\xB6\n";
// "あい,love" in UTF-8, which is valid cp932 too; and "東京" in cp932, whose lead bytes ICU's EUC-JP would pass as
// C1 controls.
const std::string kUtf8AlsoCp932 = "\xE3\x81\x82\xE3\x81\x84,love\n";

TEST_F(ImportJobTest, AFileThatReadsInOneEncodingIsReadWithoutAsking)
{
    // bytes is a std::string because the UTF-16 row holds NULs: its length is given as 10, a
    // two-byte mark and four units of two bytes, where a plain literal would be cut at the first
    // NUL.
    const struct {
        const char* name;
        std::string bytes;
        Encoding encoding;
        std::vector<std::string> texts;
    } cases[] = {
        {"utf8.csv", "東京,Tokyo\n大阪,Osaka\n", Encoding::Utf8, {"東京", "大阪"}},
        {"eucjp.csv", kEucJpKanji, Encoding::EucJp, {"東京", "大阪"}},
        {"cp932.csv", "\x93\x8C\x8B\x9E,Tokyo\n", Encoding::Cp932, {"東京"}},
        {"utf16.txt", std::string("\xFF\xFE\x71\x67\t\0x\0\n\0", 10), Encoding::Utf16, {"東"}},
        {"also-cp932.csv", kUtf8AlsoCp932, Encoding::Utf8, {"あい"}},
        {"ascii.csv", "dog,inu\n", Encoding::Utf8, {"dog"}},
    };
    // The book is not emptied between rows, so count marks where the current file's questions
    // begin: after utf8.csv it is 2, and eucjp.csv is compared from index 2 on.
    std::size_t count = 0;
    for (const auto& row : cases) {
        writeFile(dir.file(row.name), row.bytes);
        const ImportJob::Outcome outcome = ImportJob(listener).run(book, dir.file(row.name), Encoding::Detect);
        EXPECT_EQ(outcome.encoding, row.encoding) << row.name;
        EXPECT_EQ(outcome.added, row.texts.size()) << row.name;
        EXPECT_EQ(outcome.message, "問題集「基本」に " + std::to_string(row.texts.size()) + " 問を追加しました。");
        const std::vector<std::string> texts = questionTexts();
        EXPECT_EQ(std::vector<std::string>(texts.begin() + static_cast<std::ptrdiff_t>(count), texts.end()), row.texts)
            << row.name;
        count = texts.size();
    }
    // No answer was set either, so a row that did ask would have ended in EncodingNotChosen.
    EXPECT_TRUE(listener.questions.empty());
}

TEST_F(ImportJobTest, AFileThatReadsInSeveralIsAskedAboutWithEachReadingsFirstLines)
{
    const struct {
        const char* name;
        std::string bytes;
        std::vector<Encoding> readings;
        Encoding likely;
        Encoding answer;
        std::string firstLine;
    } cases[] = {
        {"kana.csv", kEucJpKana, {Encoding::Cp932, Encoding::EucJp}, Encoding::EucJp, Encoding::EucJp, "いぬ,ねこ"},
        // Half-width katakana alone read like EUC-JP taken for cp932.
        {"katakana.csv",
         kCp932Katakana,
         {Encoding::Cp932, Encoding::EucJp},
         Encoding::EucJp,
         Encoding::Cp932,
         "ｱｲｳｴ,ｳｴｵｶ"},
    };
    for (const auto& row : cases) {
        // Cleared for each row, or the second row would find two questions where one is expected.
        listener.questions.clear();
        listener.answer = row.answer;
        writeFile(dir.file(row.name), row.bytes);
        const ImportJob::Outcome outcome = ImportJob(listener).run(book, dir.file(row.name), Encoding::Detect);
        ASSERT_EQ(listener.questions.size(), 1u) << row.name;
        const EncodingQuestion& asked = listener.questions[0];
        EXPECT_EQ(asked.file, dir.file(row.name));
        std::vector<Encoding> readings;
        for (const EncodingQuestion::Reading& reading : asked.readings) {
            readings.push_back(reading.encoding);
            // Just the reading in the chosen encoding is compared with firstLine; the other one
            // turns the same bytes into different text.
            if (reading.encoding == row.answer) {
                EXPECT_EQ(reading.firstLines, row.firstLine + "\n") << row.name;
            }
        }
        EXPECT_EQ(readings, row.readings) << row.name;
        EXPECT_EQ(asked.likely, row.likely) << row.name;
        EXPECT_EQ(outcome.encoding, row.answer);
        // The stored question is the first column, so "いぬ,ねこ" gives "いぬ". Earlier rows stay in the
        // book, and back() is the one just added.
        EXPECT_EQ(questionTexts().back(), row.firstLine.substr(0, row.firstLine.find(','))) << row.name;
    }
    // No answer imports nothing.
    listener.answer.reset();
    const std::int32_t before = book.count();
    try {
        ImportJob(listener).run(book, dir.file("kana.csv"), Encoding::Detect);
        ADD_FAILURE() << "imported without an encoding";
    } catch (const ImportJob::Error& error) {
        EXPECT_EQ(error.kind(), ImportJob::EncodingNotChosen);
    }
    EXPECT_EQ(book.count(), before);
    // An encoding named beforehand is never asked about.
    listener.questions.clear();
    // listener.answer is still empty here, so the import can succeed only if the job does not ask.
    EXPECT_EQ(ImportJob(listener).run(book, dir.file("kana.csv"), Encoding::EucJp).added, 1u);
    EXPECT_TRUE(listener.questions.empty());
}

// What the job tells of a file it refuses: the sentence, and each refused row's line and sentence.
struct Refused {
    // Count stays in place when the file was imported after all, and it matches no expected code.
    ImportJob::Code code = ImportJob::Code::Count;
    std::string sentence;
    ImportJob::RefusedRows rows;
};

// Runs the job on a file that should be refused and turns the exception into a value. Refusal is
// caught ahead of Error because refusedRows needs it; an Error of another type comes back with
// empty rows.
Refused refusalOf(ImportJob& job, EditBook& book, const std::string& path)
{
    try {
        job.run(book, path, Encoding::Detect);
    } catch (const ImportJob::Refusal& refusal) {
        return {refusal.kind(), describe(refusal), ImportJob::refusedRows(refusal)};
    } catch (const ImportJob::Error& error) {
        return {error.kind(), describe(error), {}};
    }
    ADD_FAILURE() << path << " was imported";
    return {};
}

TEST_F(ImportJobTest, AFileItRefusesAddsNothing)
{
    const struct {
        const char* name;
        std::string bytes;
        ImportJob::Code code;
        std::vector<std::size_t> lines;
        std::string sentence;
    } cases[] = {
        {"empty.csv", "\r\n \n", ImportJob::NothingToImport, {}, "取り込む問題がありません。"},
        {"sided.csv",
         "q,a\n,答えだけ\n問題だけ,\n \t,x\n",
         ImportJob::RowsRefused,
         {2, 3, 4},
         "取り込めない行があるため、何も取り込んでいません (3 行)。"},
        {"three.tsv",
         "q\ta\tthird\n",
         ImportJob::RowsRefused,
         {1},
         "取り込めない行があるため、何も取り込んでいません (1 行)。"},
    };
    // One job serves all the rows, so a refusal must leave it fit for the next run.
    ImportJob job(listener);
    for (const auto& row : cases) {
        writeFile(dir.file(row.name), row.bytes);
        const Refused refused = refusalOf(job, book, dir.file(row.name));
        EXPECT_EQ(refused.code, row.code) << row.name;
        std::vector<std::size_t> lines;
        for (const ImportJob::RefusedRows::Row& told : refused.rows.rows) {
            lines.push_back(told.line);
        }
        EXPECT_EQ(lines, row.lines) << row.name;
        EXPECT_EQ(refused.sentence, row.sentence) << row.name;
    }
    // sided.csv opens with a good row, "q,a", and still nothing is in the book: one bad row holds
    // back the whole file.
    EXPECT_EQ(book.count(), 0);
    writeFile(dir.file("sided.csv"), ",答えだけ\n問題だけ,\n");
    const ImportJob::RefusedRows sided = refusalOf(job, book, dir.file("sided.csv")).rows;
    ASSERT_EQ(sided.rows.size(), 2u);
    EXPECT_EQ(sided.rows[0].sentence, "問題文が空です。1列目に問題文を書いてください。");
    EXPECT_EQ(sided.rows[1].sentence, "答えが空です。2列目に答えを書いてください。");
    EXPECT_EQ(sided.rest, "");
}

TEST_F(ImportJobTest, TheRoomLeftInTheBookBoundsTheList)
{
    std::string list;
    // As many rows as a whole book holds. They would fit an empty one, but one.csv goes in first,
    // which leaves the list one row too long; the 32765 in the sentence below is kMaxQuestions
    // less that one question.
    for (int i = 0; i < Book::kMaxQuestions; ++i) {
        list += "q,a\n";
    }
    writeFile(dir.file("full.csv"), list);
    writeFile(dir.file("one.csv"), "q,a\n");
    ImportJob job(listener);
    EXPECT_EQ(job.run(book, dir.file("one.csv"), Encoding::Detect).added, 1u);
    const Refused full = refusalOf(job, book, dir.file("full.csv"));
    EXPECT_EQ(full.code, ImportJob::TooManyQuestions);
    EXPECT_EQ(full.sentence, "問題集に入りきらないため、何も取り込んでいません (追加できるのはあと 32765 問まで)。");
    EXPECT_EQ(book.count(), 1);
}

TEST_F(ImportJobTest, WarningsComeBeforeTheQuestionsAndAStopAddsNone)
{
    writeFile(dir.file("quotes.tsv"), "\"x\ty\n\"a\tb\n");
    const ImportJob::Outcome quoted = ImportJob(listener).run(book, dir.file("quotes.tsv"), Encoding::Detect);
    EXPECT_EQ(quoted.added, 2u);
    ASSERT_EQ(listener.warnings.size(), 1u);
    EXPECT_EQ(listener.warnings[0].kind, ImportWarning::Kind::LiteralQuotes);
    EXPECT_EQ(listener.warnings[0].message,
              "1、2 行目: \" で始まる値に閉じる \" がないため、\" を文字として読みました。");
    EXPECT_EQ(listener.lastProgress, 2u);

    // The listener says stop after the first of two questions; that one is taken back, so the book
    // stays at the 2 from the run before.
    listener.stopAt = 1;
    const ImportJob::Outcome stopped = ImportJob(listener).run(book, dir.file("quotes.tsv"), Encoding::Detect);
    EXPECT_TRUE(stopped.stopped);
    EXPECT_EQ(stopped.added, 0u);
    EXPECT_EQ(book.count(), 2);
}

// An export file's question stays as it was stored, its empty answer text too.
TEST_F(ImportJobTest, AUrlTheProgramWillNotOpenIsWarnedOfWithItsLine)
{
    const std::string separator = "＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝（問題番号：1）\r\n";
    // "（問題文なし）" is how the export form writes an empty text. A list row with an empty answer is
    // refused, but here the question is added.
    writeFile(dir.file("E.TXT"),
              separator +
                  "【問題】\r\n\r\nq\r\n\r\n[javascript:alert(1)]\r\n\r\n【答え】\r\n\r\n（問題文なし）\r\n\r\n");
    const ImportJob::Outcome outcome = ImportJob(listener).run(book, dir.file("E.TXT"), Encoding::Detect);
    EXPECT_EQ(outcome.added, 1u);
    ASSERT_EQ(listener.warnings.size(), 1u) << listener.warnings.size();
    const ImportWarning& warning = listener.warnings[0];
    EXPECT_EQ(warning.kind, ImportWarning::Kind::UrlNotOpened);
    ASSERT_EQ(warning.lines.items(), std::vector<std::size_t>{1});
    EXPECT_NE(warning.message.find("javascript:alert(1)」は http でも https でもないため"), std::string::npos)
        << warning.message;
}

} // namespace
} // namespace sumire
