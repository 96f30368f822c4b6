#include "learning/LearningRecord.h"
#include "learning/AnswerRecorder.h"
#include "learning/FaultyVfs.h"
#include "learning/QuestionDigest.h"
#include "support/Contents.h"
#include "support/ReadOnlyMount.h"
#include "support/TempDir.h"

#include "book/Question.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <sqlite3.h>
#include <sys/stat.h>

using namespace sumire;
using sumire::test::TempDir;

namespace {

// Derives the day, digest and direction from the time and index, so a stored answer can be
// compared with a fresh call using the same arguments. 1700000000 falls on day 19675 with 6400
// seconds of it left: adding 200 stays within the day, adding 86400 lands on the next. Odd indexes
// are asked in reverse.
RecordedAnswer answer(const std::string& book, std::int32_t index, bool right, std::int64_t time = 1700000000)
{
    // A digest with its top bit set, which SQLite holds as a negative number.
    return {time,  static_cast<std::int32_t>(time / 86400), book,
            index, 0x8000000000000001ULL + index,           index % 2 ? QuizDirection::Reverse : QuizDirection::Forward,
            right};
}

// Keeps the order in which forEachAnswer hands the answers over, since several tests compare by
// position.
std::vector<RecordedAnswer> answersOf(LearningRecord& record, const std::string& book)
{
    std::vector<RecordedAnswer> answers;
    record.forEachAnswer(book, [&](const RecordedAnswer& a) { answers.push_back(a); });
    return answers;
}

// Gives nothing when the call succeeds. Exceptions of other types pass through and fail the test.
template <typename Call> std::optional<LearningRecord::Code> recordErrorCode(Call&& call)
{
    try {
        call();
    } catch (const LearningRecord::Error& error) {
        return error.kind();
    }
    return std::nullopt;
}

// Another process's connection to the same database.
class OtherConnection {
public:
    // SQLite makes a missing file at the first write, so this can also start a database at an
    // unused path.
    explicit OtherConnection(const std::string& path) { sqlite3_open(path.c_str(), &m_database); }
    // Closing rolls back a transaction still open and releases its lock, so the end of a scope
    // decides when another connection can go on.
    ~OtherConnection() { sqlite3_close(m_database); }
    int exec(const char* sql) { return sqlite3_exec(m_database, sql, nullptr, nullptr, nullptr); }
    std::int64_t number(const char* sql)
    {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(m_database, sql, -1, &statement, nullptr);
        // Reads the first column of the first row. A statement that fails or yields no row gives
        // -1, which none of the expected values is.
        const std::int64_t value = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : -1;
        sqlite3_finalize(statement);
        return value;
    }

private:
    sqlite3* m_database = nullptr;
};

class LearningRecordTest : public ::testing::Test {
protected:
    // The sums of the answers that the two tests below give to 英単語/基本.IDX.
    static void expectSums(LearningRecord& record)
    {
        const std::int32_t day = 1700000000 / 86400;
        // On the first day question 2 was answered right and then wrong, and question 1 wrong: 3
        // answers, 1 right. The next day has the one right answer to question 2.
        EXPECT_EQ(record.days("英単語/基本.IDX"), (std::vector<DayFigure>{{day, 3, 1}, {day + 1, 1, 1}}));
        std::vector<RecordedQuestion> questions = record.questions("英単語/基本.IDX");
        // Sorted here so that the comparison does not depend on the order in which questions()
        // returns them.
        std::ranges::sort(questions, {}, &RecordedQuestion::index);
        ASSERT_EQ(questions, (std::vector<RecordedQuestion>{{1, 0x8000000000000002ULL}, {2, 0x8000000000000003ULL}}));
        EXPECT_EQ(record.days("英単語/基本.IDX", questions[1]), (std::vector<DayFigure>{{day, 2, 1}, {day + 1, 1, 1}}));
        // Index 2 was answered, but never with digest 1. A question is its index and digest
        // together, so nothing is found.
        EXPECT_EQ(record.days("英単語/基本.IDX", {2, 1}), std::vector<DayFigure>());
    }

    // Has to stand before m_path, whose initializer uses it: members are initialized in the order
    // they are declared.
    TempDir m_dir;
    std::string m_path = m_dir.file(LearningRecord::kFileName);
};

TEST_F(LearningRecordTest, KeepsEachBooksAnswersInTheirOrderAndSumsThemPerDayAndPerQuestion)
{
    {
        LearningRecord record(m_path);
        record.add(answer("英単語/基本.IDX", 2, true, 1700000000));
        // An answer of another book between the others, which must show up neither in the list nor
        // in the sums of 英単語/基本.IDX.
        record.add(answer("他.IDX", 0, false));
        record.add(answer("英単語/基本.IDX", 1, false, 1700000100));
        record.add(answer("英単語/基本.IDX", 2, false, 1700000200));
        record.add(answer("英単語/基本.IDX", 2, true, 1700000000 + 86400));
        // WAL mode: the answers stand in the log beside the database until it is checkpointed.
        EXPECT_TRUE(test::fileExists(m_path + "-wal"));
    }
    // The first record is closed by now, so what is read here comes from the disk and not from
    // anything it held in memory.
    LearningRecord reopened(m_path);
    const std::vector<RecordedAnswer> answers = answersOf(reopened, "英単語/基本.IDX");
    ASSERT_EQ(answers.size(), 4u);
    EXPECT_EQ(answers[0], answer("英単語/基本.IDX", 2, true, 1700000000));
    EXPECT_EQ(answers[1], answer("英単語/基本.IDX", 1, false, 1700000100));
    EXPECT_EQ(answers[1].direction, QuizDirection::Reverse);

    expectSums(reopened);
}

// The answers of one second in the order they were recorded, which the index by time does not keep: a right answer
// before a wrong one, a later question before an earlier one, and the same again a second later.
TEST_F(LearningRecordTest, TheMarksOfOneSecondComeInTheOrderTheyWereRecorded)
{
    LearningRecord record(m_path);
    const std::int64_t second = 1700000000;
    // The fifth answer is recorded late but is five seconds older, so time comes before the order
    // of recording. Within a second the order of recording decides: the first four keep theirs,
    // and question 2 stays before question 0 a second later.
    const std::vector<RecordedAnswer> recorded = {
        answer("本.IDX", 4, true, second),      answer("本.IDX", 4, false, second),
        answer("本.IDX", 2, true, second),      answer("本.IDX", 4, true, second),
        answer("本.IDX", 3, false, second - 5), answer("本.IDX", 2, false, second + 1),
        answer("本.IDX", 0, true, second + 1),
    };
    for (const RecordedAnswer& a : recorded) {
        record.add(a);
    }
    const std::vector<RecordedAnswer> answers = answersOf(record, "本.IDX");
    std::vector<RecordedAnswer> marks;
    record.forEachMark("本.IDX", [&](const LearningRecord::Mark& mark) {
        // The day is taken from the answer at the same position, only to fill the struct. The
        // comparison below therefore tells about the time, question, direction and result of the
        // marks, not about their days.
        marks.push_back({mark.time, answers[marks.size()].day, "本.IDX", mark.question.index, mark.question.digest,
                         mark.direction, mark.right});
    });
    EXPECT_EQ(marks, answers);
    const std::vector<RecordedAnswer> expected = {recorded[4], recorded[0], recorded[1], recorded[2],
                                                  recorded[3], recorded[5], recorded[6]};
    EXPECT_EQ(answers, expected);
}

// A record kept by the program before it summed the answers per day: the sums are made from the answers it holds
// when it is first opened, and kept from then on.
TEST_F(LearningRecordTest, ARecordOfTheFirstFormatIsSummedWhenOpened)
{
    {
        OtherConnection first(m_path);
        ASSERT_EQ(first.exec("CREATE TABLE answers(time INTEGER NOT NULL, day INTEGER NOT NULL, book TEXT NOT NULL,"
                             " question INTEGER NOT NULL, digest INTEGER NOT NULL, reverse INTEGER NOT NULL,"
                             " right INTEGER NOT NULL);"
                             "CREATE INDEX answers_by_book ON answers(book, question, digest, day, right);"
                             "PRAGMA user_version = 1;"),
                  SQLITE_OK);
    }
    const auto insert = [](const RecordedAnswer& a) {
        // The digest is written as a signed number because SQLite integers are signed 64-bit. As
        // an unsigned decimal, 0x8000000000000003 would be too large for one and would be stored
        // as a rounded floating-point number. The book name goes in unescaped, so it must hold no
        // quote.
        return "INSERT INTO answers VALUES(" + std::to_string(a.time) + ", " + std::to_string(a.day) + ", '" + a.book +
               "', " + std::to_string(a.index) + ", " + std::to_string(static_cast<std::int64_t>(a.digest)) + ", " +
               std::to_string(a.direction == QuizDirection::Reverse) + ", " + std::to_string(a.right) + ")";
    };
    {
        OtherConnection first(m_path);
        for (const RecordedAnswer& a :
             {answer("英単語/基本.IDX", 2, true, 1700000000), answer("他.IDX", 0, false),
              answer("英単語/基本.IDX", 1, false, 1700000100), answer("英単語/基本.IDX", 2, false, 1700000200)}) {
            ASSERT_EQ(first.exec(insert(a).c_str()), SQLITE_OK);
        }
    }
    LearningRecord record(m_path);
    // Together with the four old answers this gives the same five as the test that expectSums was
    // made for. Old answers left out of the sums would lower the first day, and an answer summed
    // twice would raise its day.
    record.add(answer("英単語/基本.IDX", 2, true, 1700000000 + 86400));
    expectSums(record);
}
TEST_F(LearningRecordTest, RemovesABookOrEveryBookOfAGroupAndNothingElse)
{
    // The names lie close around the group 英/. In byte order '.' comes just before '/' and '0'
    // just after, so 英.IDX and 英0.IDX would be caught by a range of names one step too wide, and
    // 英単/c.IDX by a prefix without its slash.
    const std::vector<std::string> books = {"英.IDX", "英/a.IDX", "英/下/b.IDX", "英単/c.IDX", "英0.IDX", "/外/d.IDX"};
    struct Case {
        std::string key;
        std::vector<std::string> left;
    };
    // A key ending in a slash means a group with the groups inside it, and any other key that is
    // not empty means one book.
    const Case cases[] = {
        {"英/a.IDX", {"英.IDX", "英/下/b.IDX", "英単/c.IDX", "英0.IDX", "/外/d.IDX"}},
        {"英/", {"英.IDX", "英単/c.IDX", "英0.IDX", "/外/d.IDX"}},
        {"英/下/", {"英.IDX", "英/a.IDX", "英単/c.IDX", "英0.IDX", "/外/d.IDX"}},
        // The data directory itself: every book in it, but none outside.
        {"", {"/外/d.IDX"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // The record of the case before was destroyed at the end of its loop pass, so no
        // connection holds the file. On the first pass there is nothing to remove, which is no
        // error.
        std::filesystem::remove(m_path);
        LearningRecord record(m_path);
        for (const std::string& book : books) {
            record.add(answer(book, 0, true));
        }
        record.remove(c.key);
        std::vector<std::string> left;
        for (const std::string& book : books) {
            if (!answersOf(record, book).empty()) {
                left.push_back(book);
            }
            // The sums go with the answers.
            EXPECT_EQ(record.days(book).empty(), answersOf(record, book).empty()) << book;
            EXPECT_EQ(record.questions(book).empty(), answersOf(record, book).empty()) << book;
        }
        EXPECT_EQ(left, c.left);
    }
}

TEST_F(LearningRecordTest, ReadingOrDeletingFromARecordNotYetMadeCreatesNothing)
{
    LearningRecord record(m_path);
    EXPECT_TRUE(record.days("a.IDX").empty());
    EXPECT_TRUE(record.questions("a.IDX").empty());
    EXPECT_TRUE(answersOf(record, "a.IDX").empty());
    // The widest removal there is, and still no reason to make a database.
    record.remove("");
    // An empty directory also rules out a log or shared memory file left beside the path.
    EXPECT_TRUE(test::filesIn(m_dir.path()).empty());
}

TEST_F(LearningRecordTest, ADamagedFileIsReportedAndLeftAsItWas)
{
    const std::string garbage(8192, 'x');
    // The file has content but no SQLite header. An empty file would not do here, since SQLite
    // takes that for an empty database.
    test::writeFile(m_path, garbage);
    LearningRecord record(m_path);
    EXPECT_EQ(recordErrorCode([&] { record.add(answer("a.IDX", 0, true)); }), LearningRecord::Damaged);
    EXPECT_EQ(recordErrorCode([&] { answersOf(record, "a.IDX"); }), LearningRecord::Damaged);
    EXPECT_EQ(test::readText(m_path), garbage);
}

TEST_F(LearningRecordTest, ADatabaseAnotherProcessHoldsIsReportedBusyAndUsableOnceFreed)
{
    LearningRecord record(m_path);
    // Makes the database first, so that the other connection locks a finished record and the
    // refusal comes from the lock alone.
    record.add(answer("a.IDX", 0, true));
    {
        OtherConnection other(m_path);
        ASSERT_EQ(other.exec("BEGIN EXCLUSIVE"), SQLITE_OK);
        // This answer is given up, not kept for later: after the lock is gone only indexes 0 and 2
        // are in the record.
        EXPECT_EQ(recordErrorCode([&] { record.add(answer("a.IDX", 1, true)); }), LearningRecord::Busy);
    }
    record.add(answer("a.IDX", 2, true));
    EXPECT_EQ(answersOf(record, "a.IDX").size(), 2u);
}

TEST_F(LearningRecordTest, AFailedWriteLosesOnlyItsOwnAnswer)
{
    // Has to come before the record is opened, because SQLite looks the file layer up by its name
    // at opening.
    test::FaultyVfs::install();
    LearningRecord record(m_path, test::FaultyVfs::kName);
    record.add(answer("a.IDX", 0, true));
    test::FaultyVfs::setFailing(true);
    const auto code = recordErrorCode([&] { record.add(answer("a.IDX", 1, true)); });
    // Switched off before the check of the code. The switch is static and belongs to no one
    // record, so left on it would make the writes of later users of this file layer fail too.
    test::FaultyVfs::setFailing(false);
    EXPECT_EQ(code, LearningRecord::WriteFailed);
    record.add(answer("a.IDX", 2, true));
    const std::vector<RecordedAnswer> answers = answersOf(record, "a.IDX");
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0].index, 0);
    // Index 2 in second place shows that the connection works on after the failure and that
    // nothing of the failed answer was left to be committed with the next one.
    EXPECT_EQ(answers[1].index, 2);
}

TEST_F(LearningRecordTest, ALogCutShortByAPowerCutKeepsTheAnswersBeforeTheCut)
{
    // The files as a power cut leaves them: copied while the program holds the database, its last answer
    // half written into the log.
    TempDir copy;
    const std::string copied = copy.file(LearningRecord::kFileName);
    {
        LearningRecord record(m_path);
        for (std::int32_t i = 0; i < 3; ++i) {
            record.add(answer("a.IDX", i, true));
        }
        // Copied inside the scope, because closing the last connection moves the log into the
        // database and deletes it. The shared memory file is not needed: SQLite builds it again
        // from the log.
        std::filesystem::copy_file(m_path, copied);
        std::filesystem::copy_file(m_path + "-wal", copied + "-wal");
    }
    // Cuts into the last page of the log, the one that completes the commit of the third answer.
    // SQLite drops a transaction whose commit is not whole, so answers 0 and 1 remain.
    std::filesystem::resize_file(copied + "-wal", std::filesystem::file_size(copied + "-wal") - 100);
    LearningRecord record(copied);
    const std::vector<RecordedAnswer> answers = answersOf(record, "a.IDX");
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[1].index, 1);
    // The shortened log must also take new answers, not only give up the old ones.
    record.add(answer("a.IDX", 3, true));
    EXPECT_EQ(answersOf(record, "a.IDX").size(), 3u);
}

// Databases that are not our record, as another program or a newer すみれ舎 left them: refused by their name,
// whether read or written, and left byte for byte as they were, with nothing made beside them.
TEST_F(LearningRecordTest, ADatabaseNotOursIsRefusedAndLeftUntouched)
{
    // In decimal, to be put into the SQL text below. A file carries this number as its
    // application_id once the program has marked it.
    const std::string ours = std::to_string(0x536D7231);
    // Neither a table named answers nor a known user_version is enough, even together, when the
    // columns differ. A foreign application_id is refused though version 2 is a known format.
    // Version 99 is called newer only with our mark; without it the file counts as not ours.
    const std::pair<std::string, LearningRecord::Code> cases[] = {
        {"CREATE TABLE notes(id INTEGER PRIMARY KEY, text TEXT); INSERT INTO notes VALUES(1, 'x')",
         LearningRecord::NotOurs},
        {"CREATE TABLE answers(id INTEGER, text TEXT)", LearningRecord::NotOurs},
        {"CREATE TABLE answers(id INTEGER, text TEXT); PRAGMA user_version = 1", LearningRecord::NotOurs},
        {"PRAGMA user_version = 99", LearningRecord::NotOurs},
        {"PRAGMA user_version = -1", LearningRecord::NotOurs},
        {"PRAGMA application_id = 1; PRAGMA user_version = 2", LearningRecord::NotOurs},
        {"PRAGMA application_id = " + ours + "; PRAGMA user_version = 99", LearningRecord::NewerFormat},
    };
    for (const auto& [sql, code] : cases) {
        SCOPED_TRACE(sql);
        std::filesystem::remove(m_path);
        {
            OtherConnection other(m_path);
            ASSERT_EQ(other.exec(sql.c_str()), SQLITE_OK);
        }
        const std::string before = test::readText(m_path);
        LearningRecord record(m_path);
        EXPECT_EQ(recordErrorCode([&] { answersOf(record, "a.IDX"); }), code);
        EXPECT_EQ(recordErrorCode([&] { record.days("a.IDX"); }), code);
        EXPECT_EQ(recordErrorCode([&] { record.add(answer("a.IDX", 0, true)); }), code);
        EXPECT_EQ(recordErrorCode([&] { record.remove(""); }), code);
        EXPECT_EQ(test::readText(m_path), before);
        // Checked while the record still exists, so a file that closing would clear away is
        // noticed too.
        EXPECT_EQ(test::filesIn(m_dir.path()), std::vector<std::string>{LearningRecord::kFileName});
    }
}

TEST_F(LearningRecordTest, ARefusalNamesTheFile)
{
    // SQLite treats a file of no length as an empty database, so the other connection can fill it.
    test::writeFile(m_path, "");
    {
        OtherConnection other(m_path);
        ASSERT_EQ(other.exec("CREATE TABLE notes(text)"), SQLITE_OK);
    }
    LearningRecord record(m_path);
    try {
        record.days("a.IDX");
        // Reached only if days() returns. FAIL() ends the test without throwing, so the handler
        // below does not see it.
        FAIL() << "not refused";
    } catch (const LearningRecord::Error& error) {
        EXPECT_EQ(describe(error), "すみれ舎の学習の記録ではありません (" + m_path + ")。");
    }
}

// Reading never writes: a record is neither made, nor upgraded, nor marked by reading it; an empty file stays
// empty until the first answer makes it a record.
TEST_F(LearningRecordTest, ReadingLeavesTheFileAsItWas)
{
    // This differs from a missing file: there is something to open, but no tables to query, and
    // each call has to come back empty instead of failing.
    test::writeFile(m_path, "");
    LearningRecord record(m_path);
    EXPECT_TRUE(record.days("a.IDX").empty());
    EXPECT_TRUE(answersOf(record, "a.IDX").empty());
    record.remove("");
    EXPECT_EQ(test::readText(m_path), "");
    record.add(answer("a.IDX", 0, true));
    EXPECT_EQ(answersOf(record, "a.IDX").size(), 1u);
}

// Every record written before the mark: format 1 (the answers alone) and format 2 (with their sums), neither with
// the schedules of reviews. Each is read as it stands, without a change, and marked and brought to this format by
// its next answer.
TEST_F(LearningRecordTest, ARecordWrittenBeforeTheMarkIsReadAsItStandsAndMarkedByItsNextAnswer)
{
    const char* const formats[] = {"1", "2"};
    for (const char* format : formats) {
        SCOPED_TRACE(format);
        std::filesystem::remove(m_path);
        {
            // Starts from a record of the present format, closed before it is taken apart below,
            // so that the older formats hold answers written by the class itself.
            LearningRecord made(m_path);
            made.add(answer("a.IDX", 1, true));
            made.add(answer("a.IDX", 1, false, 1700000000 + 86400));
        }
        {
            OtherConnection other(m_path);
            // Dropped for both formats. Format 1 then loses the sums as well, so its days and
            // questions can only come from the answers themselves.
            const std::string reviews =
                "DROP TRIGGER answer_counted; DROP TRIGGER answer_uncounted;"
                " DROP TABLE review_books; DROP TABLE review_states; DROP INDEX answers_by_time;";
            const std::string legacy =
                reviews + (std::string(format) == "1" ? "DROP TRIGGER answer_summed; DROP TABLE answer_days;"
                                                        " DROP TABLE answered_questions; PRAGMA user_version = 1;"
                                                      : "PRAGMA user_version = 2;");
            // Clears the mark and leaves WAL mode. With everything back in the one file, comparing
            // its bytes before and after reading covers the whole record.
            ASSERT_EQ(other.exec((legacy + " PRAGMA application_id = 0; PRAGMA journal_mode = DELETE").c_str()),
                      SQLITE_OK);
        }
        const std::string before = test::readText(m_path);
        LearningRecord record(m_path);
        const std::int32_t day = 1700000000 / 86400;
        EXPECT_EQ(record.days("a.IDX"), (std::vector<DayFigure>{{day, 1, 1}, {day + 1, 1, 0}}));
        EXPECT_EQ(record.questions("a.IDX"), (std::vector<RecordedQuestion>{{1, 0x8000000000000002ULL}}));
        // Without the tables of the reviews the cache is reported as not current, instead of the
        // call failing or making them.
        EXPECT_FALSE(record.reviewCache("a.IDX", 0.9).current);
        EXPECT_EQ(test::readText(m_path), before);

        // The first write, which brings the file up to date and must add to the old sums: the
        // second day goes from 1 answer to 2, with 1 right.
        record.add(answer("a.IDX", 1, true, 1700000000 + 86400));
        EXPECT_EQ(record.days("a.IDX"), (std::vector<DayFigure>{{day, 1, 1}, {day + 1, 2, 1}}));
        record.close();
        OtherConnection other(m_path);
        EXPECT_EQ(other.number("PRAGMA application_id"), 0x536D7231);
        EXPECT_EQ(other.number("PRAGMA user_version"), 3);
        // The two answers from before the change of format are counted along with the new one.
        EXPECT_EQ(other.number("SELECT changes FROM review_books WHERE book = 'a.IDX'"), 3);
    }
}

// What stands at the record's path but is no file of ours to open: told with the file and the reason, whether
// reading or writing, and never followed into (a FIFO would wait for a writer for ever).
TEST_F(LearningRecordTest, WhatIsNoFileIsToldWithTheFileAndTheReason)
{
    const std::string regular = m_dir.file("regular");
    test::writeFile(regular, "x");
    ASSERT_EQ(::mkfifo(m_dir.file("fifo").c_str(), 0600), 0);
    std::filesystem::create_directory(m_dir.file("folder"));
    // Leads to a device through a linked directory, so the path itself looks like an ordinary file
    // in a folder.
    std::filesystem::create_directory_symlink("/dev", m_dir.file("dev"));
    // A link to itself, which can never be resolved.
    std::filesystem::create_symlink(m_dir.file("loop"), m_dir.file("loop"));
    struct Case {
        std::string path;
        int reason;
        const char* words;
    };
    const Case cases[] = {
        {m_dir.file("folder"), EISDIR, "ファイルではなくフォルダです"},
        {m_dir.file("fifo"), ENODEV, "通常のファイルではありません"},
        {m_dir.file("dev") + "/zero", ENODEV, "通常のファイルではありません"},
        {m_dir.file("loop"), ELOOP, "シンボリックリンクが循環しています"},
        {regular + "/" + LearningRecord::kFileName, ENOTDIR, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        LearningRecord record(c.path);
        // The same record is used for both, reading first: a refusal must not leave it in a state
        // where the write then goes through or fails for another reason.
        for (const bool writing : {false, true}) {
            try {
                if (writing) {
                    record.add(answer("a.IDX", 0, true));
                } else {
                    record.days("a.IDX");
                }
                ADD_FAILURE() << "not refused";
            } catch (const LearningRecord::Error& error) {
                EXPECT_EQ(error.kind(), LearningRecord::CannotOpen);
                EXPECT_EQ(error.cause.reason, c.reason);
                // With position 0, rfind can match only at the very start, so this checks that the
                // message begins with the path of the case.
                EXPECT_EQ(describe(error).rfind("学習の記録のファイルを開けません (" + c.path + ": ", 0), 0u)
                    << describe(error);
                EXPECT_NE(describe(error).find(c.words), std::string::npos);
            }
        }
    }
    EXPECT_EQ(test::readText(regular), "x");
}

// A full disk: a record closed cleanly is still read, though its shared memory cannot be made beside it; an
// answer fails with the file and the reason.
TEST_F(LearningRecordTest, AFullDiskStillReadsAGoodRecord)
{
    TempDir mountPoint;
    // Declared after mountPoint and so destroyed before it, while the directory still exists. The
    // records below are destroyed earlier still.
    test::ReadOnlyMount disk(mountPoint.path());
    if (!disk.mounted()) {
        GTEST_SKIP() << "no right to mount a small file system";
    }
    const std::string path = mountPoint.file(LearningRecord::kFileName);
    {
        // Closed before the disk is filled, so that both answers are in the database file and no
        // log is needed to read them.
        LearningRecord record(path);
        record.add(answer("a.IDX", 0, true));
        record.add(answer("a.IDX", 1, false));
    }
    disk.fill();
    LearningRecord record(path);
    EXPECT_EQ(answersOf(record, "a.IDX").size(), 2u);
    EXPECT_EQ(record.questions("a.IDX").size(), 2u);
    try {
        record.add(answer("a.IDX", 2, true));
        ADD_FAILURE() << "written on a full disk";
    } catch (const LearningRecord::Error& error) {
        EXPECT_NE(describe(error).find(path + ": ディスクに空きがありません"), std::string::npos) << describe(error);
    }
}

TEST_F(LearningRecordTest, TheQuizIsToldOnceWhenTheRecordCannotBeKept)
{
    test::writeFile(m_path, std::string(8192, 'x'));
    LearningRecord record(m_path);
    AnswerRecorder recorder(record);
    Question question;
    question.questionSide.text = test::makeText("りんご");
    // The recorder returns a message for the quiz to show instead of throwing, so a broken record
    // does not end the quiz.
    const std::optional<std::string> first = recorder.record("a.IDX", 0, question, QuizDirection::Forward, true);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->rfind(describe(LearningRecord::Error(LearningRecord::Damaged, {.file = m_path})), 0), 0u)
        << *first;
    // No message does not mean the answer was kept. After the first failure the recorder is
    // silent, and stopped() is what tells the two apart.
    EXPECT_FALSE(recorder.record("a.IDX", 1, question, QuizDirection::Forward, true));
    EXPECT_TRUE(recorder.stopped());
}

TEST_F(LearningRecordTest, TheRecorderWritesTheQuestionsDigestAndTheDirection)
{
    LearningRecord record(m_path);
    AnswerRecorder recorder(record);
    Question question;
    question.questionSide.text = test::makeText("りんご");
    question.answerSide.text = test::makeText("apple");
    EXPECT_FALSE(recorder.record("a.IDX", 4, question, QuizDirection::Reverse, false));
    const std::vector<RecordedAnswer> answers = answersOf(record, "a.IDX");
    ASSERT_EQ(answers.size(), 1u);
    // The same digest that QuestionDigest gives for the question, which is what lets an answer be
    // matched to its question after the index has changed.
    EXPECT_EQ(answers[0].digest, QuestionDigest::of(question));
    EXPECT_EQ(answers[0].index, 4);
    EXPECT_EQ(answers[0].direction, QuizDirection::Reverse);
    EXPECT_FALSE(answers[0].right);
    // The call passes no time, so the recorder has to supply it.
    EXPECT_GT(answers[0].time, 0);
}

} // namespace
