#include "library/LibraryListing.h"
#include "library/Library.h"
#include "support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace sumire;
using namespace sumire::test;

namespace {

namespace fs = std::filesystem;

// A data directory of groups and books; a book with questions has a non-empty index.
class LibraryListingTest : public testing::Test {
protected:
    LibraryListingTest() : data(dir.path() + "/DATA/") { fs::create_directory(data); }

    void book(const std::string& path, bool filled)
    {
        // The parent groups are made on the way, since writing the file alone would fail in a
        // missing directory.
        fs::create_directories(fs::path(data + path).parent_path());
        writeFile(data + path, filled ? std::string(40, '\0') : std::string());
    }

    // Declared before data, whose initialiser reads dir.path(): members are built in declaration
    // order.
    TempDir dir;
    std::string data;
};

std::vector<std::string> names(const std::vector<LibraryEntry>& entries)
{
    std::vector<std::string> result;
    for (const LibraryEntry& entry : entries) {
        result.push_back(entry.name);
    }
    return result;
}

} // namespace

TEST_F(LibraryListingTest, TellsFilledAndEmptyBooksAndCountsThemAndTheGroupsAtAnyDepth)
{
    LibraryListing empty{Library(data)};
    EXPECT_FALSE(empty.hasFilledBook());
    EXPECT_EQ(empty.totals().books, 0);
    EXPECT_EQ(empty.totals().groups, 0);
    fs::create_directories(data + "G/H");
    EXPECT_FALSE(LibraryListing(Library(data)).hasEmptyBook());
    book("G/H/empty.idx", false);
    LibraryListing onlyEmpty{Library(data)};
    EXPECT_TRUE(onlyEmpty.hasEmptyBook());
    EXPECT_FALSE(onlyEmpty.hasFilledBook());
    book("G/H/filled.idx", true);
    book("top.idx", true);
    LibraryListing both{Library(data)};
    EXPECT_TRUE(both.hasFilledBook());
    EXPECT_EQ(both.totals().books, 3);
    EXPECT_EQ(both.totals().groups, 2);
}

// Siblings stand in the order of their code-table bytes, which differs from the order of their characters:
// "Ａ" (82 60) before "ア" (83 41), "基本" (8A EE) before "単語" (92 50), the half-width "ｱ" (B1) after them
// all, and the letters A to Z folded. A group listed only when asked for keeps that order too.
TEST_F(LibraryListingTest, ListsEachLevelInTheCodeTableOrderOnlyWhenAskedFor)
{
    for (const char* name : {"ｱ", "単語", "基本", "ア", "Ａ", "b", "A"}) {
        book(std::string(name) + ".idx", true);
        book("G/" + std::string(name) + ".idx", true);
    }
    fs::create_directories(data + "G/sub");
    LibraryListing listing{Library(data)};
    const std::vector<std::string> order = {"A", "b", "Ａ", "ア", "基本", "単語", "ｱ"};
    std::vector<std::string> top = names(listing.entries());
    ASSERT_EQ(top.size(), 8u);
    EXPECT_EQ(top.front(), "G");
    EXPECT_EQ(std::vector<std::string>(top.begin() + 1, top.end()), order);
    EXPECT_TRUE(listing.entries()[0].children.empty());

    // What is on disk when the group is first asked for is what it holds from then on.
    book("G/late.idx", true);
    const std::vector<LibraryEntry>& inG = listing.childrenOf(data + "G/");
    book("G/later.idx", true);
    std::vector<std::string> inGroup = {"sub", "A", "b", "late", "Ａ", "ア", "基本", "単語", "ｱ"};
    EXPECT_EQ(names(inG), inGroup);
    EXPECT_EQ(inG[1].path, data + "G/A.idx");
    EXPECT_EQ(names(listing.childrenOf(data + "G/")), inGroup);
    EXPECT_TRUE(listing.childrenOf(data + "G/sub/").empty());
    EXPECT_TRUE(listing.childrenOf(data + "missing/").empty());
    EXPECT_TRUE(listing.childrenOf(data + "A.idx").empty());
}

// Whether the quiz has a book to ask stops at the first book with questions, looking first where the
// preselected book is; a group it never needed is read only when it is opened, as what was put there after
// the check shows.
TEST_F(LibraryListingTest, TheCheckForQuestionsStopsAtTheFirstFilledBookFromThePreselectedOne)
{
    const struct {
        std::string preselect;
        bool emptyFirst; // the first group's books have no questions
        std::vector<std::string> unread;
    } cases[] = {
        {"", false, {"H/", "I/"}},
        {data + "I/i.idx", false, {"G/", "H/"}},
        {data + "i/I.IDX", false, {"G/", "H/"}},
        {"", true, {"I/"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.preselect + (c.emptyFirst ? " empty first" : ""));
        fs::remove_all(data);
        book("G/g.idx", !c.emptyFirst);
        book("H/h.idx", true);
        book("I/i.idx", true);
        LibraryListing listing(Library(data), c.preselect);
        EXPECT_TRUE(listing.hasFilledBook());
        for (const std::string& group : c.unread) {
            book(group + "late.idx", true);
            EXPECT_EQ(listing.childrenOf(data + group).size(), 2u) << group;
        }
    }
}

TEST_F(LibraryListingTest, FindsAPathIgnoringTheCaseOfAToZWithTheExactPathWinning)
{
    book("G/a.idx", true);
    book("H/b.idx", true);
    book("H/B.idx", true);
    LibraryListing listing{Library(data)};
    const struct {
        std::string path;
        const char* found; // null: nothing
    } cases[] = {
        {data + "G/a.idx", "G/a.idx"},
        {data + "g/A.IDX", "G/a.idx"},
        {data + "g/", "G/"},
        // Two books whose names differ only in case: each is found by its own path, whichever is listed first.
        {data + "H/b.idx", "H/b.idx"},
        {data + "H/B.idx", "H/B.idx"},
        {data + "G/c.idx", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        const LibraryEntry* entry = listing.find(c.path);
        if (c.found == nullptr) {
            EXPECT_EQ(entry, nullptr) << c.path;
        } else {
            ASSERT_NE(entry, nullptr) << c.path;
            EXPECT_EQ(entry->path, data + c.found) << c.path;
        }
    }
}
