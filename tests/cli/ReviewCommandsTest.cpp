/*
 * Feeds dated answers into the learning record with history --add and checks what history and due
 * make of them. The answers go in as CSV, mostly over standard input, and come back as history's
 * CSV or as the schedule that due works out for a time given with --at. Fixed dates and a fixed
 * time zone keep the expected schedule independent of the day and place of the run. The zone also
 * supplies local times that are skipped or occur twice when the clock changes.
 */
#include "BookFixture.h"

#include "support/TimeZone.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace sumire;
using namespace sumire::cli::test;

namespace {

// A program folder with a book of three questions under DATA, on a clock of Berlin, which has summer time.
class ReviewCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(m_home + "/DATA");
        m_tool.ok({"new", m_book});
        for (const char* word : {"犬", "猫", "鳥"}) {
            m_tool.ok({"add", m_book, "--question", word, "--answer", "a"});
        }
    }

    ToolResult add(const std::string& csv) const
    {
        // "-" makes the tool read the CSV from standard input. The result is returned unchecked,
        // because some callers expect a failure.
        return runTool({"history", m_book, "--add", "-", "--home", m_home}, {csv});
    }

    // Declared first, so the zone is set before the other members are built and is the last to go.
    sumire::test::TimeZone m_berlin{"Europe/Berlin"};
    BookFixture m_tool;
    std::string m_home = m_tool.path("home");
    std::string m_book = m_home + "/DATA/基本.IDX";
};

// The tool's JSON on one line, as the expectations are written.
std::string compact(const std::string& json)
{
    std::string out;
    for (std::size_t i = 0; i < json.size(); ++i) {
        if (json[i] == '\n') {
            // Drops the line break together with the indentation that follows it.
            while (i + 1 < json.size() && json[i + 1] == ' ') {
                ++i;
            }
        } else if (!(json[i] == ' ' && i > 0 && json[i - 1] == ':')) {
            out += json[i];
        }
    }
    return out;
}

// The two answers to question 1 stand with the later one first, so the results show that order by
// time does not depend on the order of the rows.
const std::string kAnswers = "time,number,direction,right\r\n"
                             "2026-03-01 09:10:00,1,forward,1\r\n"
                             "2026-03-01 09:00:00,1,forward,1\r\n"
                             "2026-03-02 21:00:00,2,reverse,0\r\n";

TEST_F(ReviewCommandsTest, HistoryAddTakesWhatHistoryWritesAndAMergeDoneTwiceAddsNothing)
{
    const ToolResult first = add(kAnswers);
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.out, "3 件の解答を学習の記録に追加しました。\n");
    // Cuts off the heading at the first line break: the rows are taken without it too. All three
    // are already recorded, which counts as success with nothing added.
    const ToolResult second = add(kAnswers.substr(kAnswers.find('\n') + 1));
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(second.out, "0 件の解答を学習の記録に追加しました。(記録済みの 3 件は飛ばしました。)\n");

    const std::string path = m_tool.path("answers.csv");
    {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        // No heading and a bare line feed this time. The time equals that of a recorded answer,
        // but the question and direction differ, so it is not a repeat.
        std::fputs("2026-03-01 09:00:00,3,reverse,0\n", file);
        std::fclose(file);
    }
    EXPECT_EQ(m_tool.ok({"history", m_book, "--add", path, "--home", m_home}),
              "1 件の解答を学習の記録に追加しました。\n");
    // Oldest first, those of the same time in the order they were recorded.
    EXPECT_EQ(m_tool.ok({"history", m_book, "--home", m_home, "--csv"}), "time,number,direction,right\r\n"
                                                                         "2026-03-01 09:00:00,1,forward,1\r\n"
                                                                         "2026-03-01 09:00:00,3,reverse,0\r\n"
                                                                         "2026-03-01 09:10:00,1,forward,1\r\n"
                                                                         "2026-03-02 21:00:00,2,reverse,0\r\n");
}

TEST_F(ReviewCommandsTest, HistoryAddNamesEveryBadRowWithItsLineAndAddsNothing)
{
    // Row 1 is good and the other eight are each bad in a way of their own. In Berlin the clock
    // jumps from 2:00 to 3:00 on 2026-03-29, so 02:30 does not exist, and on 2026-10-25 the hour
    // from 2:00 is run through twice, so 02:30 is ambiguous.
    const ToolResult result = add("2026-03-01 09:00:00,1,forward,1\n"
                                  "2026-03-01 09:00:00,4,forward,1\n"
                                  "2026-03-01 09:00:00,0,forward,1\n"
                                  "2026-03-29 02:30:00,1,forward,1\n"
                                  "2026-10-25 02:30:00,1,forward,1\n"
                                  "2026-02-30 09:00:00,1,forward,1\n"
                                  "2026-03-01 09:00:00,1,sideways,1\n"
                                  "2026-03-01 09:00:00,1,forward,2\n"
                                  "2026-03-01 09:00:00,1,forward\n");
    EXPECT_EQ(result.status, 1);
    for (const std::string& line :
         {"-:2: 問題番号「4」はこの問題集にありません (1～3)", "-:3: 問題番号「0」はこの問題集にありません (1～3)",
          "-:4: 日時「2026-03-29 02:30:00」は夏時間の切り替えで飛ばされる時刻です",
          "-:5: 日時「2026-10-25 02:30:00」は夏時間の切り替えで2度ある時刻",
          "-:6: 日時「2026-02-30 09:00:00」が YYYY-MM-DD HH:MM:SS として読めません",
          "-:7: 出題方向「sideways」は forward か reverse ではありません",
          "-:8: 結果「2」は 1 (正解) か 0 (不正解) ではありません",
          "-:9: 列が4つ (time,number,direction,right) ではありません",
          "8 行を読めないため、解答を1件も追加しませんでした。"}) {
        EXPECT_NE(result.err.find(line), std::string::npos) << line << "\n" << result.err;
    }
    // The heading alone: the good first row was held back as well.
    EXPECT_EQ(m_tool.ok({"history", m_book, "--home", m_home, "--csv"}), "time,number,direction,right\r\n");
}

TEST_F(ReviewCommandsTest, DueGivesEachQuestionsScheduleAtATimeAndWritesNothing)
{
    ASSERT_EQ(add(kAnswers).status, 0);
    const std::string record = m_home + "/SUMIRE.DB";
    // Taken after the answers are added, so that a later change can come only from due.
    const auto modified = std::filesystem::last_write_time(record);

    // Good and Good in the steps of a new question: in review for 2 days from the second answer.
    const std::string json = compact(m_tool.ok(
        {"due", m_book, "--at", "2026-03-02 12:00:00", "--direction", "forward", "--json", "--home", m_home}));
    // The first object ends at the first "},", as it has none nested in it. Two days from the
    // later answer, 2026-03-01 09:10, give 2026-03-03 09:10; counting from the last row read for
    // question 1 would give 09:00.
    EXPECT_EQ(json.substr(0, json.find("},") + 2),
              "{\"questions\":[{\"number\":1,\"direction\":\"forward\",\"state\":\"review\",\"stability\":2.3065,"
              "\"difficulty\":2.1112,\"retrievability\":0.9468,\"due\":\"2026-03-03 09:10:00\"},")
        << json;
    // Question 2 was answered in reverse only, so forward it is still new and has no figures. With
    // question 3 that makes the two new ones counted below.
    EXPECT_NE(json.find("{\"number\":2,\"direction\":\"forward\",\"state\":\"new\",\"stability\":null,"
                        "\"difficulty\":null,\"retrievability\":null,\"due\":null}"),
              std::string::npos)
        << json;
    EXPECT_NE(json.find("\"dueNow\":0,\"dueToday\":0,\"newToday\":2}"), std::string::npos) << json;

    // The next morning before 4:00 is still the day before; the reverse answer of 21:00 was due a minute after.
    const std::string both = m_tool.ok({"due", m_book, "--at", "2026-03-03 03:59:00", "--home", m_home});
    EXPECT_NE(both.find("2\treverse\tlearning\t"), std::string::npos) << both;
    // At 3:59 the day ends in a minute, so question 1, due at 9:10, does not count for today and
    // just the reverse answer remains. At 10:00 both are due.
    EXPECT_NE(both.find("今すぐ復習\t1\n今日の復習\t1\n今日の新しい問題\t"), std::string::npos) << both;
    const std::string morning = m_tool.ok({"due", m_book, "--at", "2026-03-03 10:00:00", "--home", m_home});
    EXPECT_NE(morning.find("今すぐ復習\t2\n今日の復習\t2\n"), std::string::npos) << morning;
    EXPECT_EQ(std::filesystem::last_write_time(record), modified);

    // A well-formed time that the clock skips exits with 1, whereas a time or direction that
    // cannot be understood exits with 2.
    const ToolResult gap = runTool({"due", m_book, "--at", "2026-03-29 02:30:00", "--home", m_home});
    EXPECT_EQ(gap.status, 1);
    EXPECT_NE(gap.err.find("夏時間の切り替えで飛ばされる時刻です"), std::string::npos) << gap.err;
    EXPECT_EQ(runTool({"due", m_book, "--at", "tomorrow", "--home", m_home}).status, 2);
    EXPECT_EQ(runTool({"due", m_book, "--direction", "up", "--home", m_home}).status, 2);
}

} // namespace
