#include "BookFixture.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace sumire::cli::test {
namespace {

using sumire::test::writeFile;

TEST(ImportTest, ReadsCp932ListsAndAppendsToTheBook)
{
    BookFixture fixture;
    const std::string book = fixture.newBook("B");
    fixture.ok({"add", book, "--question", "前", "--answer", "0"});
    // "犬<TAB>dog" and "～<TAB>wave" in cp932, which is not UTF-8.
    writeFile(fixture.path("words.tsv"), "\x8C\xA2\tdog\r\n\x81\x60\twave\r\n");
    fixture.ok({"import", book, fixture.path("words.tsv")});
    EXPECT_EQ(fixture.ok({"list", book}), kListHeader + "1\t0\t0\t前\n2\t0\t0\t犬\n3\t0\t0\t～\n");
}

TEST(ImportTest, AFaultyFileImportsNothing)
{
    BookFixture fixture;
    const std::string book = fixture.newBook("B");
    fixture.ok({"add", book, "--question", "q", "--answer", "a"});
    const auto before = fixture.bookFiles(book);

    writeFile(fixture.path("words.tsv"), "a\tb\nc\td\nno tab here\n");
    const ToolResult noTab = runTool({"import", book, fixture.path("words.tsv")});
    EXPECT_EQ(noTab.status, 1);
    EXPECT_TRUE(noTab.err.starts_with("sumire-book: " + fixture.path("words.tsv") + ":3: ")) << noTab.err;

    // An export file whose second question's image is no JPEG: the first question goes in, then comes out.
    std::filesystem::create_directory(fixture.path("out"));
    const std::string source = fixture.newBook("SOURCE");
    const std::string picture = fixture.writeBmp("p.bmp", 8, 8);
    fixture.ok({"add", source, "--question", "one", "--answer", "1", "--answer-image", picture});
    fixture.ok({"add", source, "--question", "two", "--answer", "2", "--answer-image", picture});
    fixture.ok({"export", source, fixture.path("out/E.TXT")});
    writeFile(fixture.path("out/E2A.JPG"), "not a picture");
    const ToolResult broken = runTool({"import", book, fixture.path("out/E.TXT")});
    EXPECT_EQ(broken.status, 1);
    EXPECT_NE(broken.err.find(fixture.path("out/E.TXT") + ":10: " + fixture.path("out/E2A.JPG")), std::string::npos)
        << broken.err;

    const ToolResult missing = runTool({"import", book, fixture.path("none.tsv")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(fixture.bookFiles(book), before);
}

} // namespace
} // namespace sumire::cli::test
