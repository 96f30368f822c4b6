#include "BookFixture.h"
#include "ToolRunner.h"
#include "book/EditBook.h"

#include <gtest/gtest.h>

namespace sumire::cli::test {
namespace {

using sumire::test::fileExists;
using sumire::test::readFile;

const char* const kCommands[] = {"new",    "list",  "show",   "add",    "change",
                                 "remove", "reset", "export", "import", "check"};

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

TEST(ToolTest, UsageErrorsExitWithTwoAndChangeNothing)
{
    BookFixture fixture;
    const std::string book = fixture.newBook("B");
    fixture.ok({"add", book, "--question", "q", "--answer", "a"});
    const auto before = fixture.bookFiles(book);
    const std::vector<std::string> cases[] = {
        {},
        {"frobnicate"},
        {"new"},
        {"new", fixture.path("C.IDX"), fixture.path("D.IDX")},
        {"new", fixture.path("notes.txt")},
        {"list", book, "--colour"},
        {"list", book, "--json=yes"},
        {"show", book},
        {"show", book, "abc"},
        {"show", book, "0"},
        {"add", book, "--question", "q"},
        {"add", book, "--question", "q", "--answer"},
        {"add", book, "--question", "q", "--question", "r", "--answer", "a"},
        {"change", book, "1"},
        {"remove", book},
        {"reset", book},
        {"reset", book, "1", "--all"},
        {"export", book},
        {"import", book},
    };
    for (const auto& args : cases) {
        const ToolResult result = runTool(args);
        EXPECT_EQ(result.status, 2) << testing::PrintToString(args);
        EXPECT_FALSE(result.err.empty()) << testing::PrintToString(args);
        EXPECT_TRUE(result.out.empty()) << testing::PrintToString(args);
    }
    EXPECT_FALSE(fileExists(fixture.path("C.IDX")));
    EXPECT_EQ(fixture.bookFiles(book), before);

    const ToolResult missing = runTool({"show", book, "2"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "sumire-book: 問題番号 2 の問題はありません (問題数 1)。\n");
}

TEST(ToolTest, NewCreatesFiveEmptyFilesAndRefusesAnExistingBook)
{
    BookFixture fixture;
    EXPECT_EQ(fixture.ok({"new", fixture.path("words.idx")}), fixture.path("words.IDX") + "\n");
    for (const char* extension : {"IDX", "Q_A", "FIG", "SND", "ETC"}) {
        const std::string path = fixture.path(std::string("words.") + extension);
        ASSERT_TRUE(fileExists(path)) << path;
        EXPECT_TRUE(readFile(path).empty()) << path;
    }
    const ToolResult again = runTool({"new", fixture.path("words.IDX")});
    EXPECT_EQ(again.status, 1);
    EXPECT_EQ(again.err, "sumire-book: 同名のデータが既に存在します。\n");
}

TEST(ToolTest, ACharacterOutsideCp932IsRefusedByNameAndTheBookStaysAsItWas)
{
    BookFixture fixture;
    const std::string book = fixture.newBook("B");
    fixture.ok({"add", book, "--question", "りんご", "--answer", "apple"});
    sumire::test::writeFile(fixture.path("words.tsv"), "犬\tdog\n猫\t🍎\n");
    const auto before = fixture.bookFiles(book);
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"add", book, "--question", "🍎", "--answer", "apple"}, "--question: 「🍎」(U+1F34E)"},
        {{"add", book, "--question", "q", "--answer", "a", "--answer-url", "http://example.com/🍎"},
         "--answer-url: 「🍎」(U+1F34E)"},
        {{"change", book, "1", "--answer", "an 🍎"}, "--answer: 「🍎」(U+1F34E)"},
        {{"import", book, fixture.path("words.tsv")}, fixture.path("words.tsv") + ":2: 「🍎」(U+1F34E)"},
    };
    for (const auto& [args, expected] : cases) {
        const ToolResult result = runTool(args);
        EXPECT_EQ(result.status, 1) << testing::PrintToString(args);
        EXPECT_NE(result.err.find(expected), std::string::npos) << result.err;
    }
    EXPECT_EQ(fixture.bookFiles(book), before);
}

TEST(ToolTest, RefusesABookThatIsOpenElsewhere)
{
    BookFixture fixture;
    const std::string book = fixture.newBook("B");
    fixture.ok({"add", book, "--question", "q", "--answer", "a"});
    const auto before = fixture.bookFiles(book);
    {
        EditBook program;
        program.open(book);
        for (const auto& args : {std::vector<std::string>{"list", book},
                                 {"add", book, "--question", "q", "--answer", "a"},
                                 {"reset", book, "--all"},
                                 {"check", book}}) {
            const ToolResult result = runTool(args);
            EXPECT_EQ(result.status, 1) << testing::PrintToString(args);
            // Held, not missing, and which file.
            EXPECT_EQ(result.err, "sumire-book: " + book + " は、すみれ舎か他の sumire-book が開いています。\n");
            EXPECT_TRUE(result.out.empty());
        }
    }
    {
        // A reader shares the book with the tool's reading commands and keeps its changes out.
        EditBook reader;
        reader.openForReading(book);
        EXPECT_EQ(fixture.ok({"list", book}), "1\t0\t0\tq\n");
        EXPECT_EQ(runTool({"reset", book, "--all"}).status, 1);
    }
    EXPECT_EQ(fixture.bookFiles(book), before);
    EXPECT_EQ(fixture.ok({"list", book}), "1\t0\t0\tq\n");
}

TEST(ToolTest, ExportNeverWritesOverTheBooksOwnFiles)
{
    BookFixture fixture;
    const std::string book = fixture.newBook("B");
    fixture.ok({"add", book, "--question", "q", "--answer", "a"});
    const auto before = fixture.bookFiles(book);
    for (const std::string& target : {book, fixture.path("B.Q_A")}) {
        const ToolResult result = runTool({"export", book, target});
        EXPECT_EQ(result.status, 1) << target;
    }
    EXPECT_EQ(fixture.bookFiles(book), before);
}

} // namespace
} // namespace sumire::cli::test
