/*
 * Runs the history and stats commands on a program folder whose learning record is filled directly
 * through LearningRecord, so the answers are known before the tool reads them. SetUp makes the
 * book with the tool and then writes the answers, each carrying the digest of its question, the
 * zero-based index it had and the book's path below DATA. The tests then name that folder with
 * --home and compare the printed figures with those answers. Others put no record, or a faulty
 * one, in its place, and check that the folder is left as it was.
 */
#include "BookFixture.h"

#include "content/Cp932.h"
#include "learning/LearningRecord.h"
#include "learning/LocalDay.h"
#include "learning/QuestionDigest.h"

#include <filesystem>
#include <gtest/gtest.h>

#include <algorithm>
#include <sqlite3.h>

using namespace sumire;
using namespace sumire::cli::test;

namespace {

// The digest of a question added by the tool with the answer "a": its texts as the book stores them, in cp932.
std::uint64_t digest(const char* question)
{
    // The answer needs no conversion because "a" is the same byte in cp932. It must stay equal to
    // the --answer given in SetUp, or the digests in the record would match no question of the
    // book.
    return QuestionDigest::of(Cp932::fromUtf8(question), "a");
}

// A program folder with a book of four questions under DATA, three of them answered in the record.
class LearningCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folders have to exist before the tool creates the book in them.
        std::filesystem::create_directories(m_home + "/DATA/英単語");
        m_tool.ok({"new", m_book});
        for (const char* word : {"犬", "猫", "鳥", "魚"}) {
            m_tool.ok({"add", m_book, "--question", word, "--answer", "a"});
        }
        // The record is a local of SetUp, so it is closed again before a test starts the tool on
        // the same file.
        LearningRecord record(m_home + "/" + LearningRecord::kFileName);
        // One time for all the answers: they fall on one local day, and the order in which they
        // are listed rests on the order in which they are added here.
        const std::int64_t time = now();
        const auto add = [&](std::int32_t index, const char* word, bool right, QuizDirection direction) {
            record.add({time, localDay(time), "英単語/基本.IDX", index, digest(word), direction, right});
        };
        // Four answers to three questions, two of them right; 鳥 is never answered. The figures
        // expected from stats follow from these lines: 4 answers, 2 right, 3 started.
        add(0, "犬", true, QuizDirection::Forward);
        add(1, "猫", false, QuizDirection::Reverse);
        add(3, "魚", true, QuizDirection::Forward);
        add(3, "魚", false, QuizDirection::Forward);
        // Another book's answer with the same path inside another group.
        record.add({time, localDay(time), "他/基本.IDX", 0, digest("犬"), QuizDirection::Forward, true});
    }

    // Members are initialised in the order they are declared: m_home needs m_tool, and m_book
    // needs m_home.
    BookFixture m_tool;
    std::string m_home = m_tool.path("home");
    std::string m_book = m_home + "/DATA/英単語/基本.IDX";
};

TEST_F(LearningCommandsTest, HistoryListsTheBooksAnswersByTheirPresentNumbersAndLeavesOutDeletedQuestions)
{
    // Deleting question 1 moves 猫 from 2 to 1 and 魚 from 4 to 3, while the record still holds the
    // old indexes 1 and 3. The answers can be given their present numbers only through the digest.
    m_tool.ok({"remove", m_book, "1"});
    const std::string csv = m_tool.ok({"history", m_book, "--home", m_home, "--csv"});
    const std::string day = localTimeText(now()).substr(0, 10);
    // 猫 is now question 1 and 魚 question 3; the answer to 犬 has no question any more.
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Splits at CRLF. Text after the last CRLF would not become a line, so a final row without its
    // line end makes the count below fail.
    for (std::size_t end; (end = csv.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(csv.substr(start, end - start));
    }
    // An assertion that ends the test, because the lines are indexed from here on.
    ASSERT_EQ(lines.size(), 4u) << csv;
    EXPECT_EQ(lines[0], "time,number,direction,right");
    EXPECT_EQ(lines[1].substr(0, 10), day);
    // "YYYY-MM-DD HH:MM:SS" takes 19 characters, so the remainder starts at the comma before the
    // number.
    EXPECT_EQ(lines[1].substr(19), ",1,reverse,0");
    EXPECT_EQ(lines[2].substr(19), ",3,forward,1");
    EXPECT_EQ(lines[3].substr(19), ",3,forward,0");

    // The same answers as JSON: an array of one object per answer.
    const std::string json = m_tool.ok({"history", m_book, "--home", m_home, "--json"});
    EXPECT_EQ(json.substr(0, 2), "[\n");
    EXPECT_EQ(json.substr(json.size() - 2), "]\n") << json;
    // The objects hold no nested ones, so counting opening braces counts the answers.
    EXPECT_EQ(std::count(json.begin(), json.end(), '{'), 3) << json;
    // Takes the time from the CSV row, so both formats must print the same time; the other fields
    // are then looked for from that point on.
    const std::size_t first = json.find("\"time\": \"" + lines[1].substr(0, 19) + "\"");
    ASSERT_NE(first, std::string::npos) << json;
    EXPECT_NE(json.find("\"number\": 1,\n  \"direction\": \"reverse\",\n  \"right\": false", first), std::string::npos)
        << json;
}

TEST_F(LearningCommandsTest, StatsGivesTheFiguresOfTheCountsAndOfTheRecordAndWritesNothing)
{
    // The target is read from the program folder's settings: 85 has to come out as 0.8500 in JSON
    // and as 85.0% in the text.
    sumire::test::writeFile(m_home + "/SUMIRE.INI", "retention=85\n");
    const std::string record = m_home + "/" + LearningRecord::kFileName;
    const sumire::test::Bytes before = sumire::test::readFile(record);
    const std::string json = m_tool.ok({"stats", m_book, "--home", m_home, "--json"});
    EXPECT_NE(json.find("\"questions\": 4,"), std::string::npos) << json;
    // The book's own counts are still zero, since the answers were written to the record alone.
    // That is why four questions are never asked and the rate is null, while the record gives four
    // answers today.
    EXPECT_NE(json.find("\"neverAsked\": 4,"), std::string::npos);
    EXPECT_NE(json.find("\"rightRate\": null,"), std::string::npos);
    EXPECT_NE(json.find("\"answersToday\": 4,"), std::string::npos);
    EXPECT_NE(json.find("\"answersLast7Days\": 4,"), std::string::npos);
    EXPECT_NE(json.find("\"date\": \"" + dayText(today()) + "\",\n      \"answers\": 4,\n      \"right\": 2"),
              std::string::npos);
    // Three questions started, in one direction or the other, and no review among the answers yet.
    for (const char* figure : {"\"overdue\": 0,", "\"started\": 3,", "\"reviews\": 0,", "\"retention\": null,",
                               "\"targetRetention\": 0.8500,"}) {
        EXPECT_NE(json.find(figure), std::string::npos) << figure << json;
    }
    EXPECT_NE(json.find("\"forecast\": [\n    {\n      \"date\": \""), std::string::npos) << json;
    const std::string text = m_tool.ok({"stats", m_book, "--home", m_home});
    // The three started questions were answered moments ago, so they all stand in the top band of
    // recall.
    for (const char* line : {"今日の解答数\t4\n", "うち期限切れ\t0\n", "実際の記憶率 (30 日間の復習)\t-\n",
                             "目標の記憶率\t85.0%\n", "90-100%\t3\n"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line << text;
    }
    // Compares the whole contents, so a change anywhere in the record would show.
    EXPECT_EQ(sumire::test::readFile(record), before);
}

TEST_F(LearningCommandsTest, AProgramFolderWithoutARecordHasNoAnswersAndGetsNoRecord)
{
    const std::string other = m_tool.path("other");
    std::filesystem::create_directories(other);
    const std::string csv = m_tool.ok({"history", m_book, "--home", other, "--csv"});
    EXPECT_EQ(csv, "time,number,direction,right\r\n");
    // An empty folder shows that neither a record nor a helper file was created by reading.
    EXPECT_TRUE(std::filesystem::is_empty(other));
}

// What stands where the record should be, and what the reading commands say of it: exit 1 with the record's file
// and the reason, never an abort, and never a write into the file.
TEST_F(LearningCommandsTest, AFaultyRecordOrHomeIsToldWithTheFileAndLeftAsItWas)
{
    // A home that is itself a file, so the record's path leads through something that is no
    // folder.
    const std::string regular = m_tool.path("regular");
    sumire::test::writeFile(regular, "x");
    const std::string loop = m_tool.path("loop");
    std::filesystem::create_directories(loop);
    // The link points to itself, so opening it can never reach a file.
    std::filesystem::create_symlink(loop + "/" + LearningRecord::kFileName, loop + "/" + LearningRecord::kFileName);
    const std::string foreign = m_tool.path("foreign");
    std::filesystem::create_directories(foreign);
    {
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open((foreign + "/" + LearningRecord::kFileName).c_str(), &other), SQLITE_OK);
        // A valid SQLite database with a foreign table: SQLite opens it without complaint, so the
        // refusal has to come from looking at its contents.
        ASSERT_EQ(sqlite3_exec(other, "CREATE TABLE answers(id INTEGER, text TEXT)", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(other);
    }
    const std::string damaged = m_tool.path("damaged");
    std::filesystem::create_directories(damaged);
    // These bytes lack the header of a SQLite database, so here it is SQLite that cannot read the
    // file.
    sumire::test::writeFile(damaged + "/" + LearningRecord::kFileName, std::string(4096, 'x'));
    struct Case {
        std::string home;
        std::string message;
    };
    const Case cases[] = {
        {regular, "学習の記録のファイルを開けません (" + regular + "/SUMIRE.DB: "},
        {loop, "学習の記録のファイルを開けません (" + loop + "/SUMIRE.DB: シンボリックリンクが循環しています)。"},
        {foreign, "すみれ舎の学習の記録ではありません (" + foreign + "/SUMIRE.DB)。"},
        {damaged, "学習の記録のファイルが壊れています (" + damaged + "/SUMIRE.DB)。"},
    };
    for (const Case& c : cases) {
        const bool folder = std::filesystem::is_directory(c.home);
        // Only a folder can be listed; the home that is a plain file gets an empty list and skips
        // the comparison below.
        const std::vector<std::string> before = folder ? sumire::test::filesIn(c.home) : std::vector<std::string>{};
        for (const char* command : {"stats", "history"}) {
            SCOPED_TRACE(c.home + " " + command);
            const ToolResult result = runTool({command, m_book, "--home", c.home});
            EXPECT_EQ(result.status, 1);
            EXPECT_NE(result.err.find("sumire-book: " + c.message), std::string::npos) << result.err;
        }
        if (folder) {
            EXPECT_EQ(sumire::test::filesIn(c.home), before);
        }
    }
}

} // namespace
