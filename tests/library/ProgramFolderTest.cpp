#include "library/ProgramFolder.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace sumire {
namespace {

TEST(ProgramFolderTest, NamesItsFilesAndTheFolderThatHoldsADataDirectory)
{
    for (const char* data : {"/home/u/Sumire/DATA/", "/home/u/Sumire/DATA", "/home/u/Sumire/DATA//"}) {
        const ProgramFolder folder = ProgramFolder::holding(data);
        EXPECT_EQ(folder.path(), "/home/u/Sumire") << data;
        EXPECT_EQ(folder.dataDirectory(), "/home/u/Sumire/DATA/");
        EXPECT_EQ(folder.settingsFile(), "/home/u/Sumire/SUMIRE.DAT");
        EXPECT_EQ(folder.preferencesFile(), "/home/u/Sumire/SUMIRE.INI");
        EXPECT_EQ(folder.recordFile(), "/home/u/Sumire/SUMIRE.DB");
    }
    EXPECT_EQ(ProgramFolder::holding("DATA/").recordFile(), "./SUMIRE.DB");
    EXPECT_EQ(ProgramFolder::holding("/DATA").recordFile(), "/SUMIRE.DB");
    EXPECT_EQ(ProgramFolder("/opt/sumire/").dataDirectory(), "/opt/sumire/DATA/");
}

// A book is named by its path under the data directory, however the path to it was written; a group with its
// "/"; one outside the data directory by its whole path.
TEST(ProgramFolderTest, ABooksKeyIsItsPathUnderTheDataDirectory)
{
    const test::TempDir dir;
    std::filesystem::create_directories(dir.file("DATA/英単語"));
    const ProgramFolder folder(dir.path());
    const struct {
        std::string path;
        std::string key;
    } cases[] = {
        {dir.file("DATA/英単語/基本.IDX"), "英単語/基本.IDX"},
        {dir.file("DATA/英単語/../英単語/./基本.IDX"), "英単語/基本.IDX"},
        {dir.file("DATA/英単語/"), "英単語/"},
        {dir.file("DATA/"), ""},
        {dir.file("other/B.IDX"), std::filesystem::weakly_canonical(dir.file("other/B.IDX")).string()},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(folder.bookKey(row.path), row.key) << row.path;
    }
}

} // namespace
} // namespace sumire
