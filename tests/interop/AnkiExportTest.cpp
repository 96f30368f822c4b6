/*
 * Exports a small book to an Anki package and examines the result from outside: its entries
 * through libzip, its collection through SQLite, and once by importing it again. The fixture makes
 * the book and an empty learning record; a test first adds answers, then runs the export, which
 * reads both and fills a summary and a log of warnings. The failure test instead cancels the
 * export or makes its file calls fail, and compares the folder's files before and after.
 */
#include "interop/AnkiExport.h"
#include "book/EditBook.h"
#include "content/Cp932.h"
#include "interop/AnkiImport.h"
#include "learning/LearningRecord.h"
#include "learning/QuestionDigest.h"
#include "library/Library.h"
#include "platform/posix/File.h"
#include "storage/MemoryReader.h"
#include "storage/MemoryWriter.h"
#include "storage/NoticeLog.h"
#include "support/Contents.h"
#include "support/QuietListener.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <cstdlib>
#include <map>

using namespace sumire;
using namespace sumire::test;

namespace {

// A package as the test reads it back: its entries' bytes by name.
std::map<std::string, std::string> entriesOf(const std::string& path)
{
    std::map<std::string, std::string> entries;
    int status = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &status);
    // An ASSERT cannot be used in a function that returns a value, so the failure is noted here
    // and the empty map returned.
    EXPECT_NE(archive, nullptr);
    if (archive == nullptr) {
        return entries;
    }
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t stat;
        zip_stat_index(archive, zip_uint64_t(i), 0, &stat);
        // The size in the stat is that of the unpacked bytes, which is also what zip_fread
        // delivers.
        std::string bytes(stat.size, '\0');
        zip_file_t* file = zip_fopen_index(archive, zip_uint64_t(i), 0);
        zip_fread(file, bytes.data(), stat.size);
        zip_fclose(file);
        entries[stat.name] = bytes;
    }
    zip_close(archive);
    return entries;
}

// The rows of `sql` over the collection `path`, each row's columns joined by "|".
std::vector<std::string> rows(const std::string& path, const char* sql)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    // When the statement does not compile it stays null, sqlite3_step refuses it and the result is
    // empty, so the caller's comparison fails too.
    EXPECT_EQ(sqlite3_prepare_v2(db, sql, -1, &statement, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    std::vector<std::string> result;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        std::string row;
        for (int column = 0; column < sqlite3_column_count(statement); ++column) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
            // A NULL column reads as empty text. The text is copied at once because SQLite's
            // pointer holds only until the next step.
            row += (column == 0 ? "" : "|") + std::string(text != nullptr ? text : "");
        }
        result.push_back(row);
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return result;
}

std::string jpegOf(const Image& image)
{
    MemoryWriter out;
    out.Open(0);
    image.Save(Image::kFormatJpeg, out);
    return std::string(reinterpret_cast<const char*>(out.GetBuffer()), out.GetSize());
}

// Gives every test a folder of its own with the book 単語 in DATA: 犬 with a picture, a sound and a
// supple, then 猫 and 鳥 with text alone. The learning record lies beside DATA and starts without
// answers.
class AnkiExportTest : public testing::Test {
protected:
    // The Library is built before DATA exists, so the folder must be made in the body before
    // createBook puts a book there.
    AnkiExportTest() : data(dir.path() + "/DATA/"), library(data), record(dir.path() + "/SUMIRE.DB")
    {
        ::mkdir(data.c_str(), 0755);
        path = library.createBook(data, "単語");
        EditBook made{NoticeSink::unheard()};
        made.open(path);
        Question first;
        // The line break and the angle brackets here, and the ampersand in the answer, are
        // characters the export has to turn into HTML and the import has to turn back.
        first.questionSide.text = makeText(Cp932::fromUtf8("犬\r\n<いぬ>"));
        first.questionSide.image = makeImage(16, 8);
        first.questionSide.sound = makeSound(200);
        first.answerSide.text = makeText("dog & hound");
        first.answerSide.supple = makeSupple("https://example.com/dog");
        made.add(first);
        made.add(textQuestion("猫", "cat"));
        made.add(textQuestion("鳥", "bird"));
        // The writer is closed before the fixture's own book opens the same path; that one then
        // stays open for the whole test.
        made.close();
        book.open(path);
    }

    // The question is converted to CP932, the answer passed as it is, so answers given here must
    // be ASCII, whose letters have the same bytes in both encodings.
    static Question textQuestion(const std::string& question, const std::string& answer)
    {
        Question made;
        made.questionSide.text = makeText(Cp932::fromUtf8(question));
        made.answerSide.text = makeText(answer);
        return made;
    }

    // Records one answer to question index, time being in seconds. The digest is made from the
    // texts as the book gives them back, and the book name is the one run() hands to the exporter,
    // so that the record and the export speak of the same question.
    void answer(std::int32_t index, std::int64_t time, bool right, QuizDirection direction = QuizDirection::Forward)
    {
        Question question;
        book.readTexts(index, question);
        RecordedAnswer made;
        made.time = time;
        made.book = "単語.IDX";
        made.index = index;
        made.digest = QuestionDigest::of(question);
        made.direction = direction;
        made.right = right;
        record.add(made);
    }

    // Returns false when the progress function cancelled the export and throws AnkiExport::Error
    // when it failed. The warnings of an earlier run are taken out first, so that a test may judge
    // this run by whether warned is empty.
    bool run(const std::string& out, AnkiExport::Summary& summary,
             std::function<bool(std::size_t, std::size_t)> progress = {})
    {
        warned.take();
        AnkiExport exporter(book, "単語", &record, "単語.IDX", warned);
        exporter.setProgress(std::move(progress));
        return exporter.run(out, summary);
    }

    // What the package's collection holds, written out of the package for SQLite to read.
    std::string collection(const std::map<std::string, std::string>& entries)
    {
        const std::string file = dir.path() + "/collection.anki2";
        writeFile(file, entries.at("collection.anki2"));
        return file;
    }

    // The order of these members matters: data is made from dir, library from data and record from
    // dir, and members are initialised as they are declared. The folder is also destroyed last,
    // after the book and the record in it.
    TempDir dir;
    std::string data;
    Library library;
    LearningRecord record;
    std::string path;
    EditBook book{NoticeSink::unheard()};
    // What the last run warned of.
    NoticeLog warned;
};

TEST_F(AnkiExportTest, WritesANoteAndACardPerQuestionWithTheMediaAndTheAnswersAsReviews)
{
    // Two answers to one question in the same second, to see that neither is lost, and one to
    // another question a day (86,400 seconds) later.
    answer(0, 1'700'000'000, true);
    answer(0, 1'700'000'000, false);
    answer(2, 1'700'086'400, true);
    AnkiExport::Summary summary;
    const std::string out = dir.path() + "/単語.apkg";
    ASSERT_TRUE(run(out, summary));
    EXPECT_EQ(summary.questions, 3u);
    EXPECT_EQ(summary.cards, 3u);
    EXPECT_EQ(summary.pictures, 1u);
    EXPECT_EQ(summary.sounds, 1u);
    EXPECT_EQ(summary.reviews, 3u);
    EXPECT_TRUE(warned.notices().empty());

    const auto entries = entriesOf(out);
    const std::string db = collection(entries);
    EXPECT_EQ(rows(db, "SELECT ver FROM col"), std::vector<std::string>{"11"});
    // Anki separates a note's fields by the character 31, replaced here by a slash to be readable.
    // The slashes of the address in the last field are its own.
    const std::vector<std::string> notes = rows(db, "SELECT replace(flds, char(31), '/'), sfld FROM notes ORDER BY id");
    ASSERT_EQ(notes.size(), 3u);
    // The media are named by their content; the fields refer to them by those names.
    const std::string map = entries.at("media");
    const std::size_t jpg = map.find(".jpg"), wav = map.find(".wav");
    ASSERT_NE(jpg, std::string::npos);
    ASSERT_NE(wav, std::string::npos);
    // Cuts out the name between the quote before the extension and the extension's end. In {"0":
    // "ab.jpg"} the quote is at 6 and ".jpg" at 9, so 9 + 4 - 6 - 1 = 6 characters are taken from
    // 7 on.
    const std::string picture = map.substr(map.rfind('"', jpg) + 1, jpg + 4 - map.rfind('"', jpg) - 1);
    const std::string sound = map.substr(map.rfind('"', wav) + 1, wav + 4 - map.rfind('"', wav) - 1);
    // Seven fields: question, answer, picture, sound, two left empty and the supple's address. The
    // fields hold HTML, while sfld, after the bar, keeps the plain text with its line break.
    EXPECT_EQ(notes[0], "犬<br>&lt;いぬ&gt;/dog &amp; hound/<img src=\"" + picture + "\">/[sound:" + sound +
                            "]///https://example.com/dog|犬\r\n<いぬ>");
    EXPECT_EQ(notes[1], "猫/cat/////|猫");
    EXPECT_EQ(rows(db, "SELECT count(*), count(DISTINCT guid) FROM notes"), std::vector<std::string>{"3|3"});

    // The media map names the entries "0", "1", … and the picture is the JPEG the book stores, byte for byte.
    Question stored;
    book.readQuestion(0, stored, Book::Pictures::Stored);
    for (const auto& [entry, bytes] : entries) {
        if (map.find("\"" + entry + "\": \"" + picture + "\"") != std::string::npos) {
            EXPECT_EQ(bytes, jpegOf(*stored.questionSide.image));
        }
    }
    // The collection, the media map, one picture and one sound.
    EXPECT_EQ(entries.size(), 4u);

    // Type and queue 0 mark a new card, even for the questions that have reviews; due is then the
    // card's place, which follows the book's order from 1.
    EXPECT_EQ(rows(db, "SELECT n.sfld, c.ord, c.type, c.queue, c.due FROM cards c JOIN notes n ON n.id = c.nid "
                       "ORDER BY c.due"),
              (std::vector<std::string>{"犬\r\n<いぬ>|0|0|0|1", "猫|0|0|0|2", "鳥|0|0|0|3"}));
    // A review's id is its time in milliseconds and must be unique, so the second answer of the
    // same second moves on by one, to 1700000000001. Ease 3 stands for a right answer, 1 for a
    // wrong one.
    EXPECT_EQ(rows(db, "SELECT n.sfld, r.id, r.ease FROM revlog r JOIN cards c ON c.id = r.cid JOIN notes n ON "
                       "n.id = c.nid ORDER BY r.id"),
              (std::vector<std::string>{"犬\r\n<いぬ>|1700000000000|3", "犬\r\n<いぬ>|1700000000001|1",
                                        "鳥|1700086400000|3"}));
    const std::string models = rows(db, "SELECT models FROM col")[0];
    EXPECT_NE(models.find("{{FrontSide}}<hr id=answer>"), std::string::npos);
    EXPECT_EQ(models.find("答え→問題"), std::string::npos);
}

TEST_F(AnkiExportTest, ABookAskedInReverseGetsAReverseCardForEveryQuestion)
{
    // One reverse answer, to 猫 alone, is enough to give all three questions a second card: 3 × 2 =
    // 6. The review belongs to the card of ord 1, the reverse one.
    answer(1, 1'700'000'000, true, QuizDirection::Reverse);
    AnkiExport::Summary summary;
    const std::string out = dir.path() + "/out.apkg";
    ASSERT_TRUE(run(out, summary));
    EXPECT_EQ(summary.cards, 6u);
    const std::string db = collection(entriesOf(out));
    EXPECT_EQ(rows(db, "SELECT ord, count(*) FROM cards GROUP BY ord"), (std::vector<std::string>{"0|3", "1|3"}));
    EXPECT_EQ(rows(db, "SELECT n.sfld, c.ord FROM revlog r JOIN cards c ON c.id = r.cid JOIN notes n ON n.id = c.nid"),
              std::vector<std::string>{"猫|1"});
    EXPECT_NE(rows(db, "SELECT models FROM col")[0].find("答え→問題"), std::string::npos);
}

TEST_F(AnkiExportTest, AFailureOrACancelLeavesNothingBehind)
{
    AnkiExport::Summary summary;
    const std::string out = dir.path() + "/out.apkg";
    // Taken after the fixture has made its files, so any later difference comes from the export.
    const std::vector<std::string> before = filesIn(dir.path());

    // A progress function that returns false cancels: here once two steps are done, below only
    // when a single step is left and nearly everything has been written.
    EXPECT_FALSE(run(out, summary, [](std::size_t done, std::size_t) { return done < 2; }));
    EXPECT_EQ(filesIn(dir.path()), before);
    EXPECT_FALSE(run(out, summary, [](std::size_t done, std::size_t total) { return done < total - 1; }));
    EXPECT_EQ(filesIn(dir.path()), before);

    try {
        run(dir.path() + "/none/out.apkg", summary);
        ADD_FAILURE() << "an export into a missing folder";
    } catch (const AnkiExport::Error& error) {
        // rfind from position 0 can match only at the start, so this tests how the message begins;
        // what follows the colon is left open.
        EXPECT_EQ(describe(error).rfind("出力先のフォルダがありません (" + dir.path() + "/none: ", 0), 0u)
            << describe(error);
    }

    // Every file call failing in turn, as a full disk would: the export says so and leaves nothing, or what it could
    // not read (a question, the record) is left out with a warning from a whole package, or all is written.
    for (std::uint64_t call = 1;; ++call) {
        // Each round fails one call further on. Once call is greater than the number of file calls
        // the export makes, nothing fails, no warning is given and the loop ends with a whole
        // package.
        FileFaults::reset();
        FileFaults::failCall(call, ENOSPC);
        try {
            const bool written = run(out, summary);
            // The faults are switched off before anything else, or a call made by the checks or by
            // the removal could be the one that fails.
            FileFaults::reset();
            ASSERT_TRUE(written);
            if (warned.notices().empty()) {
                EXPECT_EQ(entriesOf(out).size(), 4u);
                break;
            }
            EXPECT_FALSE(entriesOf(out).empty());
            // A package written with warnings is a valid outcome, so it is removed by hand to let
            // the folder match its earlier state and the next round start alike.
            File::remove(out);
        } catch (const AnkiExport::Error& error) {
            FileFaults::reset();
            EXPECT_EQ(error.kind(), AnkiExport::WriteFailed);
            EXPECT_NE(describe(error).find(out), std::string::npos) << describe(error);
        }
        EXPECT_EQ(filesIn(dir.path()), before) << "call " << call;
    }
}

// The largest difference of one colour sample between two pictures of the same size; -1 when their sizes differ.
int largestDifference(const Image& a, const Image& b)
{
    if (a.width() != b.width() || a.height() != b.height()) {
        return -1;
    }
    int largest = 0;
    for (std::int32_t y = 0; y < a.height(); ++y) {
        // Three samples to a pixel; bytes a row may have beyond them are not compared.
        for (std::int32_t x = 0; x < a.width() * 3; ++x) {
            largest = std::max(largest, std::abs(int(a.row(y)[x]) - int(b.row(y)[x])));
        }
    }
    return largest;
}

// `image` after one more generation of JPEG, as a book stores a picture it is given.
Image oneGenerationOf(const Image& image)
{
    // Kept in a variable of its own because the span given to the reader does not own the bytes.
    const std::string bytes = jpegOf(image);
    MemoryReader in(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    Image again;
    again.Load(Image::kFormatJpeg, in);
    return again;
}

// The deck read back by the program's own reader gives the book's questions again, one per card, each note's
// reverse card after its own; the picture within one more generation of JPEG, the sound, and the answers as the
// counts.
TEST_F(AnkiExportTest, TheDeckReadBackGivesTheQuestionsAgain)
{
    // The reverse answer makes the export write reverse cards, so the three questions come back as
    // six.
    answer(1, 1'700'000'000, true, QuizDirection::Reverse);
    AnkiExport::Summary summary;
    const std::string out = dir.path() + "/out.apkg";
    ASSERT_TRUE(run(out, summary));

    test::QuietListener listener;
    // The import goes into a group of its own, apart from the book it was exported from.
    const std::string group = library.createGroup(data, "戻り");
    const AnkiImport::Result result = AnkiImport(library).run(out, group, listener);
    ASSERT_EQ(result.books.size(), 1u);
    EditBook back{NoticeSink::unheard()};
    back.open(result.books[0].path);
    std::vector<std::pair<std::string, std::string>> texts;
    for (std::int32_t i = 0; i < back.count(); ++i) {
        Question question;
        back.readTexts(i, question);
        texts.emplace_back(Cp932::toUtf8(question.questionSide.text->text()),
                           Cp932::toUtf8(question.answerSide.text->text()));
    }
    Question original;
    Question again;
    book.readQuestion(0, original);
    back.readQuestion(0, again);
    ASSERT_TRUE(again.questionSide.hasImage());
    // No fixed tolerance: the loss allowed is what one more JPEG encoding does to this very
    // picture.
    EXPECT_LE(largestDifference(*again.questionSide.image, *original.questionSide.image),
              largestDifference(oneGenerationOf(*original.questionSide.image), *original.questionSide.image));
    // The picture and the sound of question 1 on its own card's question side and its reverse card's answer side.
    EXPECT_TRUE(again.questionSide.hasSound());
    EXPECT_EQ(result.books[0].pictures, 2);
    EXPECT_EQ(result.books[0].sounds, 2);
    EXPECT_EQ(result.books[0].records, 1);
    // Cards alternate forward and reverse, so the reverse card of question 1 is at 2 × 1 + 1 = 3,
    // and the one right answer shows there as asked once, right once.
    EXPECT_EQ(back.records()[3].askedCount, 1u);
    EXPECT_EQ(back.records()[3].rightCount, 1u);
    using Pair = std::pair<std::string, std::string>;
    // The first pair also shows the HTML undone: the line break, the brackets and the ampersand
    // are back as the book had them.
    EXPECT_EQ(texts, (std::vector<Pair>{{"犬\r\n<いぬ>", "dog & hound"},
                                        {"dog & hound", "犬\r\n<いぬ>"},
                                        {"猫", "cat"},
                                        {"cat", "猫"},
                                        {"鳥", "bird"},
                                        {"bird", "鳥"}}));
}

} // namespace
