#include "library/LibraryListing.h"
#include "library/Library.h"
#include "support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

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
        fs::create_directories(fs::path(data + path).parent_path());
        writeFile(data + path, filled ? std::string(40, '\0') : std::string());
    }

    TempDir dir;
    std::string data;
};

} // namespace

TEST_F(LibraryListingTest, TellsFilledAndEmptyBooksAndCountsThemAndTheGroupsAtAnyDepth)
{
    const LibraryListing empty{Library(data)};
    EXPECT_FALSE(empty.hasFilledBook());
    EXPECT_EQ(empty.bookCount(), 0);
    EXPECT_EQ(empty.groupCount(), 0);
    fs::create_directories(data + "G/H");
    EXPECT_FALSE(LibraryListing(Library(data)).hasEmptyBook());
    book("G/H/empty.idx", false);
    const LibraryListing onlyEmpty{Library(data)};
    EXPECT_TRUE(onlyEmpty.hasEmptyBook());
    EXPECT_FALSE(onlyEmpty.hasFilledBook());
    book("G/H/filled.idx", true);
    book("top.idx", true);
    const LibraryListing both{Library(data)};
    EXPECT_TRUE(both.hasFilledBook());
    EXPECT_EQ(both.bookCount(), 3);
    EXPECT_EQ(both.groupCount(), 2);
}

TEST_F(LibraryListingTest, ListsInTheLibraryOrderAtEveryLevel)
{
    book("b.idx", true);
    book("G/z.idx", true);
    book("G/a.idx", true);
    book("A.idx", true);
    const LibraryListing listing{Library(data)};
    ASSERT_EQ(listing.entries().size(), 3u);
    EXPECT_EQ(listing.entries()[0].name, "G");
    EXPECT_EQ(listing.entries()[1].path, data + "A.idx");
    EXPECT_EQ(listing.entries()[2].path, data + "b.idx");
    EXPECT_EQ(listing.entries()[0].children[0].path, data + "G/a.idx");
}

TEST_F(LibraryListingTest, FindsAPathIgnoringTheCaseOfAToZWithTheExactPathWinning)
{
    book("G/a.idx", true);
    book("H/b.idx", true);
    book("H/B.idx", true);
    const LibraryListing listing{Library(data)};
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
