#include "ToolRunner.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace sumire::cli::test {
namespace {

using sumire::test::fileExists;
using sumire::test::readFile;
using sumire::test::TempDir;

const char* const kCommands[] = {"new"};

TEST(ToolTest, HelpOnTheToolAndEachCommandExplainsWithAnExample)
{
    const ToolResult overview = runTool({"--help"});
    EXPECT_EQ(overview.status, 0);
    for (const char* command : kCommands) {
        EXPECT_NE(overview.out.find(std::string("  ") + command + " "), std::string::npos) << command;
        for (const auto& args : {std::vector<std::string>{command, "--help"}, {"help", command}}) {
            const ToolResult help = runTool(args);
            EXPECT_EQ(help.status, 0) << command;
            EXPECT_NE(help.out.find(std::string("sumire-book ") + command), std::string::npos) << command;
            EXPECT_NE(help.out.find("例:"), std::string::npos) << command;
        }
    }
}

TEST(ToolTest, UsageErrorsExitWithTwoAndSayWhy)
{
    TempDir dir;
    const std::string book = dir.file("B.IDX");
    const std::vector<std::string> cases[] = {
        {},
        {"frobnicate"},
        {"new"},
        {"new", book, book},
        {"new", dir.file("notes.txt")},
        {"new", book, "--colour"},
    };
    for (const auto& args : cases) {
        const ToolResult result = runTool(args);
        EXPECT_EQ(result.status, 2) << testing::PrintToString(args);
        EXPECT_FALSE(result.err.empty()) << testing::PrintToString(args);
        EXPECT_TRUE(result.out.empty()) << testing::PrintToString(args);
    }
    EXPECT_FALSE(fileExists(book));
}

TEST(ToolTest, NewCreatesFiveEmptyFilesAndRefusesAnExistingBook)
{
    TempDir dir;
    const ToolResult created = runTool({"new", dir.file("words.idx")});
    ASSERT_EQ(created.status, 0) << created.err;
    EXPECT_EQ(created.out, dir.file("words.IDX") + "\n");
    for (const char* extension : {"IDX", "Q_A", "FIG", "SND", "ETC"}) {
        const std::string path = dir.file(std::string("words.") + extension);
        ASSERT_TRUE(fileExists(path)) << path;
        EXPECT_TRUE(readFile(path).empty()) << path;
    }
    const ToolResult again = runTool({"new", dir.file("words.IDX")});
    EXPECT_EQ(again.status, 1);
    EXPECT_EQ(again.err, "sumire-book: 同名のデータが既に存在します。\n");
}

} // namespace
} // namespace sumire::cli::test
