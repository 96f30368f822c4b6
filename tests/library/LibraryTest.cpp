/*
 * Checks the order of library entries, their listing, and the creation and removal of books and
 * groups, against real files in a scratch directory. A test lays out files with the standard
 * library, calls the library, then compares the whole tree on disk or the error code with what it
 * expects. Beside the data directory lies a second folder, so a step that leaves the data
 * directory shows up as a change there. Faults forced on file calls are shared state, reset before
 * and after each fixture test. A MetDirectories object carries the folders already met from one
 * listing call to the next.
 */
#include "library/Library.h"
#include "platform/posix/File.h"
#include "support/TempDir.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace sumire;
using sumire::test::TempDir;

namespace {

namespace fs = std::filesystem;

// Every path below the directory, relative to it, links included but never followed.
std::set<std::string> tree(const std::string& directory)
{
    // The iterator gives no fixed order, so a set makes the result comparable. Its default options
    // do not descend into linked folders: a link to a full folder adds one path.
    std::set<std::string> paths;
    for (const auto& entry : fs::recursive_directory_iterator(directory)) {
        paths.insert(entry.path().lexically_relative(directory).string());
    }
    return paths;
}

// A call that returns normally gives nullopt, which equals no code, so a missing error fails the
// comparison. Exceptions of other types pass through and fail the test.
template <typename Call> std::optional<Library::Code> libraryErrorCode(Call&& call)
{
    try {
        call();
    } catch (const Library::Error& error) {
        return error.kind();
    }
    return std::nullopt;
}

// Builds the error directly, so the text shown to the user can be checked without provoking the
// failure.
std::string message(Library::Code code)
{
    return Library::Error(code).message;
}

// Keeps the order but drops kind and path: the group "AB" and the book "AB" look alike here, so
// tests that must tell them apart check the kind as well.
std::vector<std::string> names(const std::vector<LibraryEntry>& entries)
{
    std::vector<std::string> result;
    for (const LibraryEntry& entry : entries) {
        result.push_back(entry.name);
    }
    return result;
}

// A data directory inside a scratch directory, so that there is an outside to protect.
class LibraryTest : public ::testing::Test {
protected:
    // The members are built before this runs, so the library is constructed on a path that does
    // not exist yet and must not need the directory until it is used.
    void SetUp() override
    {
        FileFaults::reset();
        fs::create_directory(m_data);
        fs::create_directory(m_outside);
        // Seven bytes that must survive: tests compare this size, or the listing of the outside
        // folder, to show that nothing reached through a link.
        test::writeFile(m_outside + "/keep.txt", "outside");
    }
    // Runs even when a test stops at a failed assertion, so a fault still armed cannot reach the
    // next test.
    void TearDown() override { FileFaults::reset(); }

    // Members are initialised in the order they are declared: both paths need the scratch
    // directory, and the library needs the data path. Moving one up would read a member not yet
    // built.
    TempDir m_dir;
    std::string m_data = m_dir.file("DATA");
    std::string m_outside = m_dir.file("outside");
    Library m_library{m_data};
    // Unlike m_data this ends in "/", so expected paths are formed by appending a name directly.
    std::string root() const { return m_library.dataDirectory(); }
};

} // namespace

TEST(EntryOrderTest, GroupsFirstThenPathIgnoringCaseWithTheSeparatorAfterDigits)
{
    // A group's path ends in "/", and that separator takes part in the order: "AB1/" goes before
    // "AB/" because the separator ranks after digits, though "/" is the lower byte in ASCII.
    const auto group = [](const std::string& name) {
        return LibraryEntry{name, "/d/" + name + "/", EntryKind::Group, {}};
    };
    // Cuts the last four bytes, the extension in either case, from the name and leaves them in the
    // path. The "." there still ranks before digits, so "Ab.idx" precedes "ab1.IDX".
    const auto book = [](const std::string& file, EntryKind kind) {
        return LibraryEntry{file.substr(0, file.size() - 4), "/d/" + file, kind, {}};
    };
    std::vector<LibraryEntry> entries = {
        book("ab1.IDX", EntryKind::EmptyBook),
        group("ABC"),
        book("Ab.idx", EntryKind::FilledBook),
        group("AB"),
        group("ab1"),
        book("a.idx", EntryKind::EmptyBook),
        group("\xE3\x81\x82"),
        group("AB1"),
        book("AB.IDX", EntryKind::FilledBook),
    };
    // Both ways of sorting start from the same order, since entries that tie are expected to keep
    // it.
    std::vector<LibraryEntry> sorted = entries;
    sortSiblings(sorted);
    // Must be stable: "Ab.idx" and "AB.IDX" tie, and a plain sort could swap them and fail the
    // comparison at random.
    std::stable_sort(entries.begin(), entries.end(), entryOrder);
    // "AB1" and "ab1" are the same path but for case, so they keep their order.
    EXPECT_EQ(names(entries),
              (std::vector<std::string>{"ab1", "AB1", "AB", "ABC", "\xE3\x81\x82", "a", "Ab", "AB", "ab1"}));
    EXPECT_EQ(names(sorted), names(entries));
    // False in both directions means the two are equivalent. Answering true both ways would break
    // the strict weak ordering that the standard sorts require.
    EXPECT_FALSE(entryOrder(group("AB1"), group("ab1")));
    EXPECT_FALSE(entryOrder(group("ab1"), group("AB1")));
    EXPECT_TRUE(entryOrder(group("zz"), book("a.idx", EntryKind::FilledBook)));
}

TEST(EntryOrderTest, NamesOrderByTheirCodeTableBytesAndThoseOutsideItComeLast)
{
    // One sorting problem; the reason is printed when its row fails.
    struct Case {
        const char* why;
        std::vector<std::string> books; // sorted from this order
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        // 基 is 0x8AEE and 単 0x9250 in cp932; in UTF-8 基 (E5 9F BA) comes after 単 (E5 8D 98).
        {"cp932, not UTF-8", {"単語リスト", "基本"}, {"基本", "単語リスト"}},
        // セ 0x835A has a second byte in A-Z, taken as 0x7A: after チ 0x8360, before ボ 0x837B.
        {"fold of a second byte", {"ボ", "セ", "チ"}, {"チ", "セ", "ボ"}},
        // 😀 and 𠀋 have no cp932 form: after every name that has one, then by UTF-8 (F0 9F before F0 A0).
        {"outside cp932",
         {"\xF0\xA0\x80\x8B", "ん", "\xF0\x9F\x98\x80", "Z"},
         {"Z", "ん", "\xF0\x9F\x98\x80", "\xF0\xA0\x80\x8B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::vector<LibraryEntry> entries;
        for (const std::string& name : c.books) {
            entries.push_back(LibraryEntry{name, "/d/" + name + ".IDX", EntryKind::FilledBook, {}});
        }
        // The same names go through sortSiblings and through entryOrder, so a change to one that
        // is not made in the other fails here.
        std::vector<LibraryEntry> sorted = entries;
        sortSiblings(sorted);
        // A plain sort is enough, as no two names within a row tie.
        std::sort(entries.begin(), entries.end(), entryOrder);
        EXPECT_EQ(names(entries), c.expected);
        EXPECT_EQ(names(sorted), c.expected);
    }
    // The directory both share takes no part, so a data directory outside the code table orders as well.
    const auto book = [](const std::string& name) {
        return LibraryEntry{name, "/\xF0\x9F\x98\x80/" + name + ".IDX", EntryKind::FilledBook, {}};
    };
    // The lead bytes decide, 0x8A before 0x92. If the emoji in the shared directory pushed the
    // whole path to UTF-8 order, 単 (E5 8D) would come before 基 (E5 9F) and this would fail.
    EXPECT_TRUE(entryOrder(book("基本"), book("単語リスト")));
    EXPECT_FALSE(entryOrder(book("単語リスト"), book("基本")));
}

TEST_F(LibraryTest, ListsOneLevelWithGroupsFirstAndEachInTheLibraryOrder)
{
    // "AB/inner" has to follow "AB", because create_directory makes one level only. "x.idx" is a
    // folder named like an index.
    for (const char* group : {"ABC", "AB", "AB1", "x.idx", ".hidden", "AB/inner"}) {
        fs::create_directory(m_data + "/" + group);
    }
    test::writeFile(m_data + "/Words.idx", "");
    // Any content makes the book a filled one; the zero-length "Words.idx" is listed as empty. The
    // mixed case of the extension does not matter.
    test::writeFile(m_data + "/Filled.IdX", std::string(40, '\0'));
    // This index loses its write permission on the next line, and "Old" is then absent from the
    // expected listing.
    test::writeFile(m_data + "/Old.idx", "");
    ::chmod((m_data + "/Old.idx").c_str(), 0444);
    test::writeFile(m_data + "/notes.txt", "not a book");
    // A companion file without an index of its own adds no entry; this one belongs to "Words",
    // which is listed once.
    test::writeFile(m_data + "/Words.Q_A", "");
    test::writeFile(m_data + "/AB/ab1.IDX", "");
    test::writeFile(m_data + "/AB/Ab.idx", "");
    test::writeFile(m_data + "/AB/inner/deep.idx", "");
    fs::create_symlink(m_outside, m_data + "/link");
    fs::create_symlink(m_data + "/Words.idx", m_data + "/Linked.idx");

    MetDirectories met;
    const std::vector<LibraryEntry> top = m_library.list(root(), met);

    // The link to a folder outside is a group of its own; the linked book is not a book. A group's own
    // entries wait until it is listed.
    EXPECT_EQ(names(top),
              (std::vector<std::string>{".hidden", "AB1", "AB", "ABC", "link", "x.idx", "Filled", "Words"}));
    // Position 2 follows from the order: ".hidden", then "AB1", then "AB". The indexes below rely
    // on it too, so adding an entry above shifts them.
    const LibraryEntry& ab = top[2];
    EXPECT_EQ(ab.path, root() + "AB/");
    EXPECT_EQ(ab.kind, EntryKind::Group);
    EXPECT_TRUE(ab.children.empty());
    // The path of a listed group can be passed straight back to list it, with the same record of
    // folders met.
    const std::vector<LibraryEntry> inAb = m_library.list(ab.path, met);
    EXPECT_EQ(names(inAb), (std::vector<std::string>{"inner", "Ab", "ab1"}));
    EXPECT_EQ(inAb[2].path, root() + "AB/ab1.IDX");
    EXPECT_EQ(names(m_library.list(inAb[0].path, met)), std::vector<std::string>{"deep"});
    EXPECT_EQ(top[4].path, root() + "link/");
    // A folder stays a group whatever its extension, and its name is not shortened to "x".
    EXPECT_EQ(top[5].kind, EntryKind::Group);
    EXPECT_EQ(top[6].kind, EntryKind::FilledBook);
    // The path keeps the extension as it is spelled on disk, which matters for opening the file
    // where case counts.
    EXPECT_EQ(top[6].path, root() + "Filled.IdX");
    EXPECT_EQ(top[7].kind, EntryKind::EmptyBook);
}

// The tree of group names below a directory, listed depth first as the user may open it, one line a group,
// indented by its depth; books as "name.".
std::string outline(const Library& library, const std::string& directory, MetDirectories& met,
                    const std::string& indent = "")
{
    std::string text;
    // One record is passed down the whole recursion. A fresh one for each level would let a link
    // back to a parent be listed again, and the recursion would not end.
    for (const LibraryEntry& child : library.list(directory, met)) {
        text += indent + child.name + (child.kind == EntryKind::Group ? "\n" : ".\n");
        if (child.kind == EntryKind::Group) {
            text += outline(library, child.path, met, indent + " ");
        }
    }
    return text;
}

// Links to folders are followed as groups, each folder once: a link to the data directory, to a group above
// it, a loop of two links, and two links to one folder outside.
TEST_F(LibraryTest, ListingFollowsLinksToFoldersOnceEachAndEndsEveryLoop)
{
    fs::create_directories(m_data + "/G/H");
    test::writeFile(m_data + "/G/H/b.IDX", "");
    test::writeFile(m_outside + "/shared.IDX", "");
    fs::create_directory_symlink(m_data, m_data + "/G/H/toData");
    fs::create_directory_symlink(m_data + "/G", m_data + "/G/H/toG");
    // Each of these two links names the other, so neither reaches a folder. The first can be made
    // before the second because a link's target need not exist.
    fs::create_directory_symlink(m_data + "/two", m_data + "/one");
    fs::create_directory_symlink(m_data + "/one", m_data + "/two");
    fs::create_directory_symlink(m_outside, m_data + "/G/out1");
    fs::create_directory_symlink(m_outside, m_data + "/G/out2");
    fs::create_directory_symlink(m_dir.file("nowhere"), m_data + "/dangling");

    MetDirectories met;
    // "toData" and "toG" lead to folders met on the way down, so "H" shows only its book. "out1"
    // and "out2" lead to one folder: the first in order is kept, the second dropped. The loop and
    // the dangling link lead nowhere and are not listed.
    EXPECT_EQ(outline(m_library, root(), met), "G\n H\n  b.\n out1\n  shared.\n");
}

// The data directory itself may be a link to a folder elsewhere.
TEST_F(LibraryTest, ADataDirectoryThatIsALinkIsListed)
{
    fs::create_directories(m_outside + "/G");
    test::writeFile(m_outside + "/G/a.IDX", "");
    const std::string linked = m_dir.file("LINKED");
    fs::create_directory_symlink(m_outside, linked);
    const Library library(linked);
    MetDirectories met;
    // The start is the library's own form of the path, so the expectation holds whether or not it
    // keeps the link's name.
    EXPECT_EQ(outline(library, library.dataDirectory(), met), "G\n a.\n");
}

TEST_F(LibraryTest, ADirectoryThatCannotBeListedListsNothing)
{
    MetDirectories met;
    // A folder that is missing gives an empty list rather than an exception, which would fail the
    // test.
    EXPECT_TRUE(m_library.list(root() + "missing/", met).empty());
}

TEST_F(LibraryTest, CreateBookMakesFiveEmptyFilesAndListsAsAnEmptyBook)
{
    const std::string path = m_library.createBook(root(), "単語");
    EXPECT_EQ(path, root() + "単語.IDX");
    // The index and its four companions are all there from the start, though each is empty.
    EXPECT_EQ(tree(m_data), (std::set<std::string>{"単語.IDX", "単語.Q_A", "単語.FIG", "単語.SND", "単語.ETC"}));
    for (const std::string& file : tree(m_data)) {
        EXPECT_EQ(fs::file_size(m_data + "/" + file), 0u) << file;
    }
    MetDirectories met;
    const std::vector<LibraryEntry> top = m_library.list(root(), met);
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0].kind, EntryKind::EmptyBook);
    EXPECT_EQ(top[0].name, "単語");
}

TEST_F(LibraryTest, CreateBookOverAnExistingIndexTouchesNothing)
{
    test::writeFile(m_data + "/A.IDX", "index");
    // The refusal must come before any file is opened for writing: afterwards the tree holds no
    // companion and the index still has its five bytes.
    EXPECT_EQ(libraryErrorCode([&] { m_library.createBook(root(), "A"); }), Library::AlreadyExists);
    EXPECT_EQ(message(Library::AlreadyExists), "同名のデータが既に存在します。");
    EXPECT_EQ(tree(m_data), std::set<std::string>{"A.IDX"});
    EXPECT_EQ(test::readFile(m_data + "/A.IDX").size(), 5u);

    // A folder takes the name as well, though it is no book.
    fs::create_directory(m_data + "/B.IDX");
    EXPECT_EQ(libraryErrorCode([&] { m_library.createBook(root(), "B"); }), Library::AlreadyExists);

    // "c.iDx" shares its companions with the "c.IDX" that would be made: cutting them would empty that book.
    test::writeFile(m_data + "/c.iDx", "index");
    test::writeFile(m_data + "/c.Q_A", "texts");
    EXPECT_EQ(libraryErrorCode([&] { m_library.createBook(root(), "c"); }), Library::AlreadyExists);
    EXPECT_EQ(test::readFile(m_data + "/c.Q_A").size(), 5u);
    // Holds only on a file system that tells upper from lower case; elsewhere "c.iDx" would answer
    // to this name.
    EXPECT_FALSE(test::fileExists(m_data + "/c.IDX"));
}

TEST_F(LibraryTest, CreateBookCutsALeftoverCompanionToZeroAndDropsALeftoverJournal)
{
    test::writeFile(m_data + "/A.FIG", "old images");
    test::writeFile(m_data + "/A.JNL", "an old book's journal");
    m_library.createBook(root(), "A");
    EXPECT_EQ(fs::file_size(m_data + "/A.FIG"), 0u);
    // Five files means the journal is gone: the index and four companions, "A.FIG" being one of
    // them.
    EXPECT_EQ(tree(m_data).size(), 5u);
}

TEST_F(LibraryTest, CreateBookThatFailsPartWayLeavesNoneOfItsFiles)
{
    // Each round makes a later file call fail, so more files exist by then and have to be taken
    // back. The tree is empty after each round, so the next starts afresh.
    for (std::uint64_t n = 1; n <= 5; ++n) {
        FileFaults::failCall(n);
        EXPECT_EQ(libraryErrorCode([&] { m_library.createBook(root(), "A"); }), Library::BookNotCreated) << n;
        FileFaults::reset();
        EXPECT_TRUE(tree(m_data).empty()) << n;
    }
    EXPECT_EQ(message(Library::BookNotCreated), "問題集の作成に失敗しました");
    // No fault is armed here: 300 bytes exceed the usual limit of 255 for a file name, so the
    // system itself refuses.
    EXPECT_EQ(libraryErrorCode([&] { m_library.createBook(root(), std::string(300, 'n')); }), Library::BookNotCreated);
    EXPECT_TRUE(tree(m_data).empty());
}

TEST_F(LibraryTest, CreateBookNeverWritesThroughALinkedCompanion)
{
    fs::create_symlink(m_outside + "/keep.txt", m_data + "/A.SND");
    EXPECT_EQ(libraryErrorCode([&] { m_library.createBook(root(), "A"); }), Library::BookNotCreated);
    // Undoing the failed creation removes the files it made, but not the link, which was there
    // before.
    EXPECT_EQ(tree(m_data), std::set<std::string>{"A.SND"});
    EXPECT_EQ(test::readFile(m_outside + "/keep.txt").size(), 7u);
}

TEST_F(LibraryTest, CreateGroupAndTheNameOfAnExistingFileOrBook)
{
    EXPECT_EQ(m_library.createGroup(root(), "グループ"), root() + "グループ/");
    EXPECT_TRUE(fs::is_directory(m_data + "/グループ"));
    // The returned path ends in "/", so it serves as the parent of the next call unchanged.
    EXPECT_EQ(m_library.createGroup(root() + "グループ/", "sub"), root() + "グループ/sub/");

    test::writeFile(m_data + "/A", "plain file");
    EXPECT_EQ(libraryErrorCode([&] { m_library.createGroup(root(), "A"); }), Library::AlreadyExists);
    EXPECT_EQ(libraryErrorCode([&] { m_library.createGroup(root(), "グループ"); }), Library::AlreadyExists);

    m_library.createBook(root(), "B");
    // Book "B" occupies "B.IDX" and its companions but not the bare name "B", so a group may share
    // its name.
    EXPECT_EQ(m_library.createGroup(root(), "B"), root() + "B/");
}

TEST_F(LibraryTest, CreateGroupThatTheSystemRefusesFails)
{
    FileFaults::failCall(1);
    EXPECT_EQ(libraryErrorCode([&] { m_library.createGroup(root(), "A"); }), Library::GroupNotCreated);
    FileFaults::reset();
    // The same error has to come from a real refusal, a name too long for the file system, as from
    // the forced one.
    EXPECT_EQ(libraryErrorCode([&] { m_library.createGroup(root(), std::string(300, 'n')); }),
              Library::GroupNotCreated);
    EXPECT_EQ(message(Library::GroupNotCreated), "問題グループの作成に失敗しました");
    EXPECT_TRUE(tree(m_data).empty());
}

TEST_F(LibraryTest, NamesThatAreNotOneComponentAndParentsOutsideFailWithoutTouchingTheDisk)
{
    fs::create_symlink(m_outside, m_data + "/link");
    // Taken over the whole scratch directory, so a file created in the outside folder would be
    // seen as well.
    const std::set<std::string> before = tree(m_dir.path());
    const std::string inside = root();
    struct Case {
        std::string parent;
        std::string name;
    };
    // The first six rows have a bad name, the rest a bad parent. The zero byte needs an explicit
    // length, or the string would end at "a". "./" and "../" are refused as written, "link/"
    // because it leads out, and the last row because a parent must end in "/".
    const Case cases[] = {
        {inside, ""},
        {inside, "."},
        {inside, ".."},
        {inside, "a/b"},
        {inside, "../escape"},
        {inside, std::string("a\0b", 3)},
        {inside + "../", "escape"},
        {inside + "./", "dot"},
        {inside + "link/", "through"},
        {inside + "missing/", "x"},
        {m_outside + "/", "elsewhere"},
        {inside.substr(0, inside.size() - 1), "noSlash"},
    };
    // Books and groups must refuse the same rows, each with its own code; the tree is compared
    // once, after all of them.
    for (const Case& c : cases) {
        EXPECT_EQ(libraryErrorCode([&] { m_library.createBook(c.parent, c.name); }), Library::BookNotCreated)
            << c.parent << " " << c.name;
        EXPECT_EQ(libraryErrorCode([&] { m_library.createGroup(c.parent, c.name); }), Library::GroupNotCreated)
            << c.parent << " " << c.name;
    }
    EXPECT_EQ(tree(m_dir.path()), before);
}

TEST_F(LibraryTest, RemoveBookRemovesItsFiveFilesAndItsJournalsAndSkipsMissingOnes)
{
    const std::string path = m_library.createBook(root(), "A");
    m_library.createBook(root(), "AB");
    // The missing companion must not stop the removal of the files that follow it.
    fs::remove(m_data + "/A.SND");
    // What interrupted edits leave: the journal, one half written, two kept aside unapplied.
    for (const char* name : {"A.JNL", "A.JNL.new", "A.JNL.kept", "A.JNL.kept2"}) {
        test::writeFile(m_data + "/" + name, "an edit cut off");
    }
    // Not the book's: another book's kept journal and a name that only begins like one.
    test::writeFile(m_data + "/AB.JNL.kept", "x");
    test::writeFile(m_data + "/A.JNL.kept.txt", "x");
    m_library.removeBook(path);
    // "AB" begins with "A" but keeps all its files: a match on the bare prefix would have deleted
    // them.
    EXPECT_EQ(tree(m_data), (std::set<std::string>{"AB.IDX", "AB.Q_A", "AB.FIG", "AB.SND", "AB.ETC", "AB.JNL.kept",
                                                   "A.JNL.kept.txt"}));
    fs::remove(m_data + "/AB.JNL.kept");
    fs::remove(m_data + "/A.JNL.kept.txt");

    // Only books inside the data directory are removed.
    test::writeFile(m_outside + "/X.IDX", "");
    // Three paths to leave alone: one outside, one that climbs out through "..", and one inside
    // that names a companion instead of an index. The five files counted at the end are those of
    // "AB".
    m_library.removeBook(m_outside + "/X.IDX");
    m_library.removeBook(root() + "../outside/X.IDX");
    m_library.removeBook(root() + "AB.Q_A");
    EXPECT_TRUE(test::fileExists(m_outside + "/X.IDX"));
    EXPECT_EQ(tree(m_data).size(), 5u);
}

TEST_F(LibraryTest, RemoveTreeRemovesAGroupWithEverythingInItButNeverFollowsLinks)
{
    fs::create_directories(m_data + "/G/sub/deeper");
    test::writeFile(m_data + "/G/any.bin", "x");
    test::writeFile(m_data + "/G/sub/deeper/b.idx", "");
    fs::create_symlink(m_outside, m_data + "/G/sub/link");
    fs::create_directory(m_data + "/H");

    // With true the group's own folder goes too. The link in "sub" is removed as a link, so the
    // folder it points to keeps its file.
    m_library.removeTree(root() + "G/", true);
    EXPECT_EQ(tree(m_data), std::set<std::string>{"H"});
    EXPECT_EQ(tree(m_outside), std::set<std::string>{"keep.txt"});
}

TEST_F(LibraryTest, RemovingEverythingKeepsTheDataDirectory)
{
    fs::create_directories(m_data + "/G/sub");
    m_library.createBook(root(), "A");
    m_library.createBook(root() + "G/sub/", "B");
    fs::create_symlink(m_outside, m_data + "/link");

    // With false only the contents go, here a group with a book inside, a book and a link.
    m_library.removeTree(root(), false);
    EXPECT_TRUE(fs::is_directory(m_data));
    EXPECT_TRUE(tree(m_data).empty());

    fs::create_directory(m_data + "/G");
    // Asking for the folder itself changes nothing for the data directory: it is emptied and kept.
    m_library.removeTree(root(), true);
    EXPECT_TRUE(fs::is_directory(m_data));
    EXPECT_EQ(tree(m_outside), std::set<std::string>{"keep.txt"});
}

TEST_F(LibraryTest, RemoveTreeOutsideTheDataDirectoryDoesNothing)
{
    fs::create_symlink(m_outside, m_data + "/link");
    fs::create_directory(m_data + "/G");
    m_library.removeTree(m_outside + "/", false);
    m_library.removeTree(root() + "../outside/", true);
    m_library.removeTree(root() + "link/", false);
    // "G/../" leads back to the data directory itself, yet the ".." is enough for a refusal, and
    // "G" is still there afterwards.
    m_library.removeTree(root() + "G/../", false);
    EXPECT_EQ(tree(m_outside), std::set<std::string>{"keep.txt"});
    EXPECT_EQ(tree(m_data), (std::set<std::string>{"G", "link"}));
}
