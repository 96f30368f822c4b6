/*
 * Writes Anki decks, or files that only claim to be one, and imports them into a group folder
 * below the home's DATA. The first test compares the line printed for each book and the warning on
 * standard error; the second checks that each failure names its cause and leaves DATA empty.
 */
#include "BookFixture.h"

#include "support/AnkiDeck.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace sumire::cli::test {
namespace {

using sumire::test::AnkiDeck;

TEST(ImportAnkiTest, PrintsEachBookMadeAndTheWarnings)
{
    BookFixture fixture;
    std::filesystem::create_directories(fixture.path("home/DATA/日本語"));
    AnkiDeck deck(AnkiDeck::Layout::Latest);
    const auto basic = deck.addNoteType("Basic", false, {"Front", "Back"}, {{"{{Front}}", "{{Back}}"}});
    const auto core = deck.addDeck({"コア2000"});
    // Enough notes for the count to need its thousands separator, printed as 1,200.
    for (int i = 0; i < 1200; ++i) {
        deck.addNote(basic, core, {"語 " + std::to_string(i), "word"});
    }
    // The nested deck becomes a folder French holding the book Mots. Its é has no cp932 form and
    // is stored as e, which gives a warning but leaves the status at 0.
    deck.addNote(basic, deck.addDeck({"French", "Mots"}), {"thé", "お茶"});
    deck.write(fixture.path("deck.apkg"));

    const ToolResult result = runTool(
        {"import-anki", fixture.path("deck.apkg"), fixture.path("home/DATA/日本語"), "--home", fixture.path("home")});

    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "DATA/日本語/コア2000.IDX: 1,200 問\nDATA/日本語/French/Mots.IDX: 1 問\n");
    EXPECT_EQ(result.err, "sumire-book: 警告: " + fixture.path("deck.apkg") +
                              ": デッキ「French::Mots」のノート「thé」: 「é」(U+00E9) を「e」に置き換えました "
                              "(cp932 で表せない文字です)。\n");
    EXPECT_EQ(fixture.ok({"list", fixture.path("home/DATA/日本語/French/Mots.IDX")}), kListHeader + "1\t0\t0\tthe\n");
}

TEST(ImportAnkiTest, FailuresNameTheDeckAndTheReason)
{
    BookFixture fixture;
    std::filesystem::create_directories(fixture.path("home/DATA"));
    // Starts with the letters of a ZIP file, but nothing after them can be read as one.
    sumire::test::writeFile(fixture.path("bad.apkg"), std::string("PK but no zip"));
    const ToolResult bad =
        runTool({"import-anki", fixture.path("bad.apkg"), fixture.path("home/DATA"), "--home", fixture.path("home")});
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.err,
              "sumire-book: " + fixture.path("bad.apkg") + ": Anki のデッキ (ZIP ファイル) として読めません。\n");

    const ToolResult missing =
        runTool({"import-anki", fixture.path("none.apkg"), fixture.path("home/DATA"), "--home", fixture.path("home")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find(fixture.path("none.apkg") + ": ファイルを読み込めません ("), std::string::npos)
        << missing.err;

    // The fixture's own folder contains the home instead of lying below its DATA. The deck is the
    // unreadable one again, yet the message is about the target folder.
    const ToolResult outside =
        runTool({"import-anki", fixture.path("bad.apkg"), fixture.path("."), "--home", fixture.path("home")});
    EXPECT_EQ(outside.status, 1);
    EXPECT_NE(outside.err.find("の中のグループではありません。"), std::string::npos) << outside.err;
    EXPECT_TRUE(std::filesystem::is_empty(fixture.path("home/DATA")));
}

} // namespace
} // namespace sumire::cli::test
