// A book removed from the library takes its answers in the learning record along; a record that cannot forget them
// is told once, and the book is gone all the same.
#include "learning/RecordedLibrary.h"

#include "learning/LearningRecord.h"
#include "storage/NoticeLog.h"
#include "support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace sumire;
using namespace sumire::test;

namespace {

TEST(RecordedLibraryTest, ARemovedBookTakesItsAnswersAlongOrTheRecordSaysWhyNot)
{
    // The temporary folder holds the books and the record, so the test touches no real library.
    TempDir dir;
    const std::string data = dir.path() + "/DATA/";
    std::filesystem::create_directory(data);
    const Library library(data);
    const ProgramFolder folder = ProgramFolder::holding(data);
    const std::string book = library.createBook(data, "本");
    const std::string kept = library.createBook(data, "残す本");
    {
        // The block ends the record's life before RecordedLibrary works on the same file.
        LearningRecord record(folder.recordFile());
        for (const std::string& path : {book, kept}) {
            // 1700000000 seconds lie in day 19675 since 1970. The two answers differ only in the
            // book key, so nothing else can decide which one goes.
            record.add({1700000000, 19675, folder.bookKey(path), 0, 1, QuizDirection::Forward, true});
        }
    }
    NoticeLog told;
    RecordedLibrary(library, told).removeBook(book);
    EXPECT_FALSE(std::filesystem::exists(book));
    EXPECT_EQ(told.take(), std::vector<Notice>{});
    {
        LearningRecord record(folder.recordFile());
        std::size_t answers = 0;
        for (const std::string& path : {book, kept}) {
            // The key is formed from the path, so the removed book can still be looked up.
            record.forEachAnswer(folder.bookKey(path), [&](const RecordedAnswer&) { ++answers; });
        }
        // Two answers went in and one book was removed, so one is left over both keys.
        EXPECT_EQ(answers, 1u);
    }

    // Plain text in place of the database makes the forgetting fail.
    writeFile(folder.recordFile(), std::string("no database"));
    RecordedLibrary(library, told).removeBook(kept);
    EXPECT_FALSE(std::filesystem::exists(kept));
    const std::vector<Notice> notices = told.take();
    // Stops here when there is no notice, since notices[0] would then be read out of range.
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].kind, Notice::Kind::Caution);
    EXPECT_TRUE(notices[0].text.ends_with("\n学習の記録は削除していません。")) << notices[0].text;
    // The unreadable record keeps its content and is not replaced by an empty one.
    EXPECT_EQ(readText(folder.recordFile()), "no database");
}

} // namespace
