/*
 * Runs the built sumire-book and checks its exit status, output and error text. Status 0 is
 * success, 1 a well-formed request that could not be carried out, and 2 wrong usage. Where a
 * command must be refused, the test usually takes a snapshot with bookFiles beforehand and
 * compares it afterwards, so that even a partial change to the book shows. One test also opens the
 * book in its own process through EditBook, to see what the tool does while another program holds
 * it.
 */
#include "BookFixture.h"
#include "ToolRunner.h"
#include "book/EditBook.h"
#include "library/Library.h"

#include <filesystem>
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
        // The two spaces before and the one after tie the match to an entry in the command list,
        // so that a word such as "new" inside a sentence does not pass for it.
        EXPECT_NE(overview.out.find(std::string("  ") + command + " "), std::string::npos) << command;
        // Both spellings have to work, for instance "new --help" and "help new".
        for (const auto& args : {std::vector<std::string>{command, "--help"}, {"help", command}}) {
            const ToolResult help = runTool(args);
            EXPECT_EQ(help.status, 0) << command;
            EXPECT_NE(help.out.find(std::string("sumire-book ") + command), std::string::npos) << command;
            EXPECT_NE(help.out.find("例:"), std::string::npos) << command;
        }
    }
}

TEST(ToolTest, EachCommandSaysWhatItDidInOneLineUnlessQuiet)
{
    BookFixture fixture;
    const std::string book = fixture.newBook("B");
    // The cases run in this order on one book and their counts depend on it: two adds make the 2
    // that reset and export report, and the removal leaves the 1 that remove and check report.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"add", book, "--question", "q", "--answer", "a"}, "1\n"},
        {{"add", book, "--question", "r", "--answer", "b"}, "2\n"},
        {{"change", book, "2", "--answer", "c"}, "問題番号2の問題を変更しました。\n"},
        {{"reset", book, "--all"}, "2 問の出題数と正解数を 0 にしました。\n"},
        {{"export", book, fixture.path("OUT.TXT")}, "2 問を " + fixture.path("OUT.TXT") + " に書き出しました。\n"},
        {{"remove", book, "1"}, "問題番号1の問題を削除しました (問題数 1)。\n"},
        {{"check", book}, "誤りはありません (問題数 1)。\n"},
    };
    for (const auto& [args, said] : cases) {
        EXPECT_EQ(fixture.ok(args), said) << testing::PrintToString(args);
    }
    // One question is left after the cases above, and it has moved up to number 1, so this reset
    // still finds its target and its silence comes from --quiet alone.
    std::vector<std::string> quiet = {"reset", book, "1", "--quiet"};
    EXPECT_EQ(fixture.ok(quiet), "");
    const ToolResult version = runTool({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(version.out.starts_with("sumire-book ")) << version.out;
}

TEST(ToolTest, AUrlWithAControlCharacterIsRefusedAndOtherSchemesAreWarnedOf)
{
    BookFixture fixture;
    const std::string book = fixture.newBook("B");
    const auto before = fixture.bookFiles(book);
    // Each URL has one forbidden character, and the message has to say which kind. The escape \x1B
    // ends before the bracket, since a bracket is no hexadecimal digit.
    const std::pair<std::string, std::string> refused[] = {
        {"http://example.com/\nanswer", "URL に改行があります。"},
        {"http://example.com/\ta", "URL にタブがあります。"},
        {"http://example.com/\x1B[2J", "URL に制御文字 (U+001B) があります。"},
    };
    for (const auto& [url, message] : refused) {
        const ToolResult result = runTool({"add", book, "--question", "q", "--answer", "a", "--answer-url", url});
        EXPECT_EQ(result.status, 1);
        // The whole error text is compared, so a second line or an added warning would fail here
        // too.
        EXPECT_EQ(result.err,
                  "sumire-book: --answer-url: " + message + "URL は1行で、制御文字を含まないものにしてください。\n");
    }
    EXPECT_EQ(fixture.bookFiles(book), before);

    // A scheme other than http and https is only warned of: the status is 0 and the question is
    // stored.
    const ToolResult script =
        runTool({"add", book, "--question", "q", "--answer", "a", "--question-url", "javascript:alert(1)"});
    EXPECT_EQ(script.status, 0);
    EXPECT_NE(script.err.find("警告: URL「javascript:alert(1)」は http でも https でもない"), std::string::npos);
    // A space in front and a line break at the end are accepted here without a word, unlike the
    // line break inside the URL refused above. An address with no scheme draws no warning either.
    const ToolResult web =
        runTool({"add", book, "--question", "q", "--answer", "a", "--question-url", " example.com\n"});
    EXPECT_EQ(web.status, 0);
    EXPECT_EQ(web.err, "");
    // The script question is number 1 because the refused adds stored nothing, and its URL is
    // shown just as it was given.
    EXPECT_NE(fixture.ok({"show", book, "1"}).find("URL: javascript:alert(1)\n"), std::string::npos);
}

TEST(ToolTest, UsageErrorsExitWithTwoAndChangeNothing)
{
    BookFixture fixture;
    const std::string book = fixture.newBook("B");
    fixture.ok({"add", book, "--question", "q", "--answer", "a"});
    const auto before = fixture.bookFiles(book);
    // Each row is wrong in its arguments alone: no command or an unknown one, too few or too many
    // operands, a file name of the wrong kind, an unknown option, a value given to a flag, a
    // number that is zero or no number, or an option that is missing, repeated, without its value
    // or in conflict with another. The book itself is sound and holds question 1, so the status 2
    // cannot come from its state.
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
        {"import", book, "words.txt", "--encoding", "latin1"},
    };
    for (const auto& args : cases) {
        const ToolResult result = runTool(args);
        EXPECT_EQ(result.status, 2) << testing::PrintToString(args);
        EXPECT_FALSE(result.err.empty()) << testing::PrintToString(args);
        // Standard output has to stay empty, so that a script reading it never takes an error for
        // a result.
        EXPECT_TRUE(result.out.empty()) << testing::PrintToString(args);
    }
    // Two paths given to new must not create the first one before the second is refused.
    EXPECT_FALSE(fileExists(fixture.path("C.IDX")));
    EXPECT_EQ(fixture.bookFiles(book), before);

    // The number 2 is well formed but the book ends at 1, which makes this a failure with status
    // 1, whereas 0 above is wrong usage with status 2.
    const ToolResult missing = runTool({"show", book, "2"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "sumire-book: " + book + ": 問題番号2の問題はありません (問題数 1)。\n");

    // An index whose size is no whole number of records names the book as well.
    const std::string odd = fixture.newBook("ODD");
    sumire::test::writeFile(odd, std::string(7, '\0'));
    const ToolResult damaged = runTool({"list", odd});
    EXPECT_EQ(damaged.status, 1);
    // rfind with position 0 can match only at the very start, so this checks the prefix and leaves
    // the rest of the message open.
    EXPECT_EQ(damaged.err.rfind("sumire-book: " + odd + ": 問題情報ファイルのサイズが異常です", 0), 0u) << damaged.err;

    const ToolResult nowhere = runTool({"export", book, fixture.path("none/OUT.TXT")});
    EXPECT_EQ(nowhere.status, 1);
    EXPECT_EQ(nowhere.err, "sumire-book: " + fixture.path("none/OUT.TXT") + ": 出力先のフォルダがありません。\n");
}

TEST(ToolTest, NewCreatesFiveEmptyFilesAndRefusesAnExistingBook)
{
    BookFixture fixture;
    // The extension is given in lower case, but the printed path, and the file looked for below,
    // have it in upper case. The base name keeps its case.
    EXPECT_EQ(fixture.ok({"new", fixture.path("words.idx")}), fixture.path("words.IDX") + "\n");
    for (const char* extension : {"IDX", "Q_A", "FIG", "SND", "ETC"}) {
        const std::string path = fixture.path(std::string("words.") + extension);
        // ASSERT ends the test here, because reading a file that is not there would say nothing
        // useful about its size.
        ASSERT_TRUE(fileExists(path)) << path;
        EXPECT_TRUE(readFile(path).empty()) << path;
    }
    const ToolResult again = runTool({"new", fixture.path("words.IDX")});
    EXPECT_EQ(again.status, 1);
    // The reason is taken from Library::Error, so the tool has to pass on the library's own
    // wording unchanged.
    EXPECT_EQ(again.err, "sumire-book: " + fixture.path("words.IDX") + ": " +
                             Library::Error(Library::AlreadyExists).message + "\n");
    const ToolResult nowhere = runTool({"new", fixture.path("none/words.IDX")});
    EXPECT_EQ(nowhere.err, "sumire-book: " + fixture.path("none/words.IDX") + ": 問題集を作れません (フォルダ " +
                               fixture.path("none/") + " がありません)。\n");
}

TEST(ToolTest, ACharacterOutsideCp932IsRefusedByNameAndTheBookStaysAsItWas)
{
    BookFixture fixture;
    const std::string book = fixture.newBook("B");
    fixture.ok({"add", book, "--question", "りんご", "--answer", "apple"});
    // Only the second line holds the apple emoji, which is why the import error is expected at
    // ":2:". The first line could be stored by itself.
    sumire::test::writeFile(fixture.path("words.tsv"), "犬\tdog\n猫\t🍎\n");
    const auto before = fixture.bookFiles(book);
    // The expected text starts with the place of the character, an option or a file with its line,
    // and then gives the character and its code point.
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
    // This also shows that import stores all or nothing: the good first line of words.tsv must not
    // have been added.
    EXPECT_EQ(fixture.bookFiles(book), before);
}

TEST(ToolTest, ABookThatCannotBeOpenedIsNamedWithTheReason)
{
    BookFixture fixture;
    const std::string book = fixture.newBook("B");
    fixture.ok({"add", book, "--question", "q", "--answer", "a"});
    const auto before = fixture.bookFiles(book);
    // Switches the book between read-only and writable. The bits for others are the ones that
    // count when the tool runs as nobody, and the owner's when the tests run as an ordinary user.
    // The folder needs others_exec as well, or the files in it could not be reached and the tool
    // would fail for another reason. Each call replaces the whole mode, so turning it off also
    // takes back the rights of others.
    const auto readOnly = [&](bool on) {
        namespace fs = std::filesystem;
        // The folder is the test's own, readable by no one else; an ordinary user must reach the book.
        fs::permissions(fixture.path(""), on ? fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec
                                             : fs::perms::owner_all);
        for (const std::string& file :
             {book, fixture.path("B.Q_A"), fixture.path("B.FIG"), fixture.path("B.SND"), fixture.path("B.ETC")}) {
            fs::permissions(file, on ? fs::perms::owner_read | fs::perms::others_read
                                     : fs::perms::owner_read | fs::perms::owner_write);
        }
    };
    {
        // Held by the program.
        EditBook program{NoticeSink::unheard()};
        // Opened for editing, the book is closed even to commands that only read, such as list and
        // check. The enclosing braces end the hold before the next steps.
        program.open(book);
        for (const auto& args : {std::vector<std::string>{"list", book},
                                 {"add", book, "--question", "q", "--answer", "a"},
                                 {"reset", book, "--all"},
                                 {"check", book}}) {
            const ToolResult result = runTool(args);
            EXPECT_EQ(result.status, 1) << testing::PrintToString(args);
            EXPECT_TRUE(
                result.err.starts_with("sumire-book: " + book + ": 問題集を開けません (他のプログラムが使用中です。"))
                << result.err;
            EXPECT_TRUE(result.out.empty());
        }
    }
    // An ordinary user cannot run the tool from a build folder that only its owner can enter; there a
    // read-only book cannot be shown to a root user, whom no permission stops.
    if (runTool({"--version"}, {.input = "", .asOrdinaryUser = true}).status == 0) {
        readOnly(true);
        const ToolResult readOnlyBook = runTool({"reset", book, "--all"}, {.input = "", .asOrdinaryUser = true});
        // Made writable again at once: the reset tried further down has to fail because of the
        // reader, not for want of permission.
        readOnly(false);
        EXPECT_EQ(readOnlyBook.status, 1);
        EXPECT_EQ(readOnlyBook.err, "sumire-book: " + book + ": 問題集を開けません (書き込みの権限がありません)。\n");
    }

    const ToolResult noBook = runTool({"list", fixture.path("NONE.IDX")});
    EXPECT_EQ(noBook.err,
              "sumire-book: " + fixture.path("NONE.IDX") + ": 問題集を開けません (ファイルがありません)。\n");

    // With one of the five files gone, the error has to name that file and not the index given on
    // the command line.
    std::filesystem::rename(fixture.path("B.FIG"), fixture.path("B.FIG.away"));
    const ToolResult noImages = runTool({"list", book});
    EXPECT_EQ(noImages.err,
              "sumire-book: " + fixture.path("B.FIG") + ": 問題集を開けません (ファイルがありません)。\n");
    // Put back because the steps below need a whole book.
    std::filesystem::rename(fixture.path("B.FIG.away"), fixture.path("B.FIG"));

    // A damaged journal beside the book is kept aside: where it went is said as a warning, and the command,
    // its book whole, goes on.
    const std::string journal = fixture.path("B.JNL");
    sumire::test::writeFile(journal, std::string(200, 'x'));
    const ToolResult keptAside = runTool({"list", book});
    EXPECT_EQ(keptAside.status, 0);
    EXPECT_EQ(keptAside.out, kListHeader + "1\t0\t0\tq\n");
    EXPECT_EQ(keptAside.err, "sumire-book: 警告: 途中で止まった編集の記録 " + journal +
                                 " が壊れているため、問題集に当てずに " + journal + ".kept として残しました。\n");
    // The bytes set aside must be the damaged ones, unaltered, so that nothing of the journal is
    // lost.
    EXPECT_EQ(sumire::test::readFile(journal + ".kept"), sumire::test::Bytes(200, 'x'));
    std::filesystem::remove(journal + ".kept");

    {
        // A reader shares the book with the tool's reading commands and keeps its changes out.
        EditBook reader{NoticeSink::unheard()};
        reader.openForReading(book);
        EXPECT_EQ(fixture.ok({"list", book}), kListHeader + "1\t0\t0\tq\n");
        // A change needs the book to itself, so reset fails while the reader is open, although
        // list has just worked.
        EXPECT_EQ(runTool({"reset", book, "--all"}).status, 1);
    }
    // The snapshot dates from before the first refusal, so this one comparison covers every step
    // above, the journal included.
    EXPECT_EQ(fixture.bookFiles(book), before);
    EXPECT_EQ(fixture.ok({"list", book}), kListHeader + "1\t0\t0\tq\n");
}

TEST(ToolTest, ExportNeverWritesOverTheBooksOwnFiles)
{
    BookFixture fixture;
    const std::string book = fixture.newBook("B");
    fixture.ok({"add", book, "--question", "q", "--answer", "a"});
    const auto before = fixture.bookFiles(book);
    // Tries the index given as the source and one of the files beside it, so comparing the target
    // with the source path alone would not be enough. The status is 1 because the arguments are
    // well formed.
    for (const std::string& target : {book, fixture.path("B.Q_A")}) {
        const ToolResult result = runTool({"export", book, target});
        EXPECT_EQ(result.status, 1) << target;
    }
    EXPECT_EQ(fixture.bookFiles(book), before);
}

} // namespace
} // namespace sumire::cli::test
