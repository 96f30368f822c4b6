/*
 * Checks how the importer and the package reader take Anki packages that are damaged, over a limit
 * or at odds with themselves. A package starts as a tiny deck, has one entry altered in memory and
 * is then zipped into a temporary folder; the deck tests at the end build theirs whole. Tests of
 * the import run AnkiImport against an empty DATA folder, which they create before the Library,
 * while those of the reader open AnkiPackage directly. Failures are judged by the kind of the
 * DeckError thrown, shortcomings that do not stop the reading by what the package reports.
 */
#include "interop/AnkiImport.h"

#include "interop/AnkiPackage.h"
#include "interop/DeckError.h"
#include "support/AnkiDeck.h"
#include "support/Noise.h"
#include "support/QuietListener.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace sumire {
namespace {

using test::AnkiDeck;
using test::TempDir;
using Layout = AnkiDeck::Layout;

using test::QuietListener;

AnkiDeck smallDeck(Layout layout)
{
    AnkiDeck deck(layout);
    const auto basic = deck.addNoteType("Basic", false, {"Front", "Back"}, {{"{{Front}}", "{{Back}}"}});
    deck.addNote(basic, deck.addDeck({"Words"}), {"word", "語"});
    return deck;
}

// The entries of a small deck with one entry replaced, added or removed.
AnkiDeck::Entries changed(Layout layout, const std::string& name, const std::optional<std::string>& bytes)
{
    AnkiDeck::Entries entries = smallDeck(layout).entries();
    // Erasing first keeps a replaced entry from standing in the zip twice. A name the deck lacks,
    // such as "../evil", erases nothing and is simply added below.
    std::erase_if(entries, [&](const auto& entry) { return entry.first == name; });
    // No value, written {} in the cases, leaves the entry out; an empty string would instead write
    // an entry of no bytes.
    if (bytes) {
        entries.push_back({name, *bytes});
    }
    return entries;
}

// One case of the table: write makes the package at the path it is given, and the import of it
// under limits must throw a DeckError of kind code.
struct BadDeck {
    const char* what;
    std::function<void(const std::string& path)> write;
    DeckError::Code code;
    UnpackLimits limits = {};
};

TEST(AnkiBadInputTest, EachFaultGetsItsOwnErrorAndLeavesNoBook)
{
    // 65 MiB, one more than the 64 MiB bound. The bomb's lambda refers to it without copying, so
    // it has to outlive the table.
    const std::string zeros(65 << 20, '\0');
    UnpackLimits small;
    // A budget of 1 MiB in all, used by the last case alone, whose collection of 2 MiB overruns
    // it.
    small.total = 1 << 20;
    const BadDeck cases[] = {
        {"text, no zip", [](const std::string& p) { test::writeFile(p, std::string("not a zip at all")); },
         DeckError::NotZip},
        {"a name climbing out",
         [](const std::string& p) { AnkiDeck::writeZip(p, changed(Layout::Legacy, "../evil", "x")); },
         DeckError::UnsafeName},
        {"an absolute name",
         [](const std::string& p) { AnkiDeck::writeZip(p, changed(Layout::Legacy, "/etc/evil", "x")); },
         DeckError::UnsafeName},
        {"no collection",
         [](const std::string& p) { AnkiDeck::writeZip(p, changed(Layout::Legacy, "collection.anki21", {})); },
         DeckError::NoCollection},
        {"a collection that is no SQLite file",
         [](const std::string& p) {
             AnkiDeck::writeZip(p, changed(Layout::Legacy, "collection.anki21", std::string(4096, 'x')));
         },
         DeckError::DamagedCollection},
        {"a collection that is no zstd frame",
         [](const std::string& p) {
             // The bytes begin like a SQLite file but are not compressed, so the fault shows at
             // the unpacking, before SQLite is asked: DamagedEntry, not DamagedCollection.
             AnkiDeck::writeZip(p, changed(Layout::Latest, "collection.anki21b", "SQLite format 3"));
         },
         DeckError::DamagedEntry},
        {"a zstd frame cut short",
         [](const std::string& p) {
             // Only the last four bytes go missing, so the frame starts well and the lack shows at
             // its end.
             const std::string frame = AnkiDeck::zstd(std::string(100000, 'a') + "tail");
             AnkiDeck::writeZip(p, changed(Layout::Latest, "collection.anki21b", frame.substr(0, frame.size() - 4)));
         },
         DeckError::DamagedEntry},
        {"a meta of a version to come",
         [](const std::string& p) {
             AnkiDeck::writeZip(p, changed(Layout::Latest, "meta", AnkiDeck::varintField(1, 9)));
         },
         DeckError::UnknownVersion},
        {"a media list that is no JSON",
         [](const std::string& p) { AnkiDeck::writeZip(p, changed(Layout::Legacy, "media", "{\"0\": ")); },
         DeckError::DamagedEntry},
        {"a zstd bomb past 64 MiB",
         [&](const std::string& p) {
             AnkiDeck::writeZip(p, changed(Layout::Latest, "collection.anki21b", AnkiDeck::zstd(zeros)), false);
         },
         DeckError::TooCompressed},
        {"more than the budget in all",
         [](const std::string& p) {
             AnkiDeck::writeZip(p, changed(Layout::Legacy, "collection.anki21", std::string(2 << 20, 'x')), false);
         },
         DeckError::TooLarge, small},
    };
    for (const BadDeck& bad : cases) {
        // A new folder for each case, so that the check for an empty DATA sees this import alone.
        // The package lies beside DATA, not in it.
        TempDir dir;
        std::filesystem::create_directories(dir.file("DATA"));
        const Library library(dir.file("DATA"));
        const std::string path = dir.file("bad.apkg");
        bad.write(path);
        QuietListener listener;
        try {
            AnkiImport(library, bad.limits).run(path, library.dataDirectory(), listener);
            // Reached only when nothing was thrown; it does not end the test, so the remaining
            // cases still run.
            ADD_FAILURE() << bad.what << ": imported";
        } catch (const DeckError& error) {
            EXPECT_EQ(error.kind(), bad.code) << bad.what;
        }
        EXPECT_TRUE(std::filesystem::is_empty(dir.file("DATA"))) << bad.what;
    }
}

TEST(AnkiBadInputTest, ADamagedEntryIsNamed)
{
    TempDir dir;
    const std::string path = dir.file("deck.apkg");
    // Noise hardly deflates, so the entry stays far longer than the 1000 bytes the damage below
    // reaches into it.
    AnkiDeck::writeZip(path, changed(Layout::Legacy, "collection.anki21", test::noise(200000)));
    // A byte of the deflated collection changed: the checksum no longer matches.
    std::string bytes = test::readText(path);
    // The first match is the name in the entry's local header, which stands right before its data;
    // the central directory repeats the name only at the end of the zip. The name has 17
    // characters, so 1000 from its start lies well inside the data.
    const std::size_t at = bytes.find("collection.anki21") + 1000;
    bytes[at] = static_cast<char>(bytes[at] ^ 0x55);
    test::writeFile(path, bytes);
    try {
        // Constructing the package is enough to meet the damage; no media or note is asked for.
        AnkiPackage package(path);
        ADD_FAILURE() << "read";
    } catch (const DeckError& error) {
        EXPECT_EQ(error.kind(), DeckError::DamagedEntry);
        EXPECT_EQ(error.cause.file, "collection.anki21");
        EXPECT_EQ(describe(error), "デッキの中のファイルが壊れています (collection.anki21)。");
    }
}

TEST(AnkiBadInputTest, MediaListsNamingWhatIsNotThereAreWarnedOf)
{
    TempDir dir;
    const std::string path = dir.file("deck.apkg");
    // An entry's zip name is its legacy_zip_filename, when it has one, rather than its index.
    const std::string list =
        AnkiDeck::bytesField(1, AnkiDeck::bytesField(1, "a.jpg") + AnkiDeck::varintField(255, 7)) +
        AnkiDeck::bytesField(1, AnkiDeck::bytesField(1, "gone.mp3")) +
        AnkiDeck::bytesField(1, AnkiDeck::bytesField(1, "../up.jpg") + AnkiDeck::varintField(255, 7));
    // The first item is index 0 but names zip entry 7, which is added below. The second has no
    // such number and falls back to its index, 1, which is not in the zip. The third points at the
    // existing entry 7 yet is reported missing, since its name climbs out of the folder.
    AnkiDeck::Entries entries = changed(Layout::Latest, "media", AnkiDeck::zstd(list));
    entries.push_back({"7", AnkiDeck::zstd("jpeg")});
    AnkiDeck::writeZip(path, entries);

    const AnkiPackage package(path);

    ASSERT_EQ(package.media().size(), 1u);
    EXPECT_EQ(package.media()[0].name, "a.jpg");
    EXPECT_EQ(package.media()[0].entry, "7");
    EXPECT_EQ(package.missingMedia().items(), (std::vector<std::string>{"gone.mp3", "../up.jpg"}));
}

TEST(AnkiBadInputTest, AMediaFileIsReadUpToItsLimitAndNoFurther)
{
    TempDir dir;
    for (const Layout layout : {Layout::Legacy, Layout::Latest}) {
        AnkiDeck deck = smallDeck(layout);
        deck.addMedia("a.mp3", test::noise(300000));
        deck.addMedia("empty.mp3", "");
        deck.write(dir.file("deck.apkg"));
        AnkiPackage package(dir.file("deck.apkg"));
        std::string bytes = "left from before";

        EXPECT_EQ(package.readMedia("a.mp3", 300000, bytes), AnkiPackage::MediaRead::Read);
        EXPECT_EQ(bytes, test::noise(300000));
        // One byte under the file's size is already too little, and the buffer is emptied rather
        // than left with a part or with the bytes of the read before.
        EXPECT_EQ(package.readMedia("a.mp3", 299999, bytes), AnkiPackage::MediaRead::TooLarge);
        EXPECT_EQ(bytes, "");
        // An empty file counts as Read, so callers must tell it from a refused one by the result,
        // not by the empty buffer.
        EXPECT_EQ(package.readMedia("empty.mp3", 300000, bytes), AnkiPackage::MediaRead::Read);
        EXPECT_EQ(bytes, "");
        EXPECT_EQ(package.readMedia("b.mp3", 300000, bytes), AnkiPackage::MediaRead::Missing);
    }
}

TEST(AnkiBadInputTest, HtmlNestedDeepImportsTheTextBeforeTheBound)
{
    TempDir dir;
    std::filesystem::create_directories(dir.file("DATA"));
    const Library library(dir.file("DATA"));
    AnkiDeck deck(Layout::Legacy);
    const auto basic = deck.addNoteType("Basic", false, {"Front", "Back"}, {{"{{Front}}", "{{Back}}"}});
    std::string deep = "top";
    // The tags are never closed: 500,003 characters nested 100,000 deep, which a reader that
    // recursed once per level could not be relied on to survive.
    for (int i = 0; i < 100000; ++i) {
        deep += "<div>";
    }
    deck.addNote(basic, deck.addDeck({"Deep"}), {deep, "answer"});
    deck.write(dir.file("deep.apkg"));
    QuietListener listener;

    const AnkiImport::Result result = AnkiImport(library).run(dir.file("deep.apkg"), library.dataDirectory(), listener);

    ASSERT_EQ(result.books.size(), 1u);
    EXPECT_EQ(result.books[0].questions, 1);
}

} // namespace
} // namespace sumire
