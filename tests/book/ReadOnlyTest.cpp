#include "BookFiles.h"
#include "QuestionFixtures.h"

#include "book/EditBook.h"
#include "book/QuizBook.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace sumire;
using namespace sumire::test;

namespace {

class ReadOnlyTest : public testing::Test {
protected:
    void SetUp() override
    {
        EditBook book;
        book.open(files.index());
        book.add(textQuestion("q1", "a1"));
        book.add(textQuestion("q2", "a2"));
    }

    // Every file of the book, byte for byte.
    std::vector<Bytes> contents() const
    {
        std::vector<Bytes> all;
        for (const std::string& path : files.existing()) {
            all.push_back(readFile(path));
        }
        return all;
    }

    BookFiles files;
    RecordingPresenter presenter;
};

} // namespace

// Readers share a book: any number of them, never alongside an editor or the quiz, and a book opened for
// reading refuses every edit before touching a file and never writes its counts back.
TEST_F(ReadOnlyTest, ReadersShareABookAndKeepEditorsOut)
{
    const auto before = contents();
    EditBook reader;
    reader.openForReading(files.index());
    EXPECT_TRUE(reader.readOnly());
    EditBook second;
    second.openForReading(files.index());
    EXPECT_EQ(second.count(), 2);

    EditBook editor;
    EXPECT_EQ(bookErrorCode([&] { editor.open(files.index()); }), Book::IndexNotFound);
    RecordingView views[2];
    QuizBook quiz(views[0], views[1]);
    EXPECT_EQ(bookErrorCode([&] { quiz.open(files.index()); }), Book::IndexNotFound);

    EXPECT_EQ(bookErrorCode([&] { reader.add(textQuestion("q3", "a3")); }), Book::AddFailed);
    reader.select(0).changeMask = EditQuestion::QuestionText;
    EXPECT_EQ(bookErrorCode([&] { reader.change(); }), Book::ChangeFailed);
    reader.select(1);
    EXPECT_EQ(bookErrorCode([&] { reader.remove(); }), Book::RemoveFailed);
    reader.resetCounts(std::vector<std::int32_t>{0});
    reader.close();
    second.close();
    EXPECT_EQ(contents(), before);
    EXPECT_TRUE(presenter.shown.empty());

    // Once the readers are gone, an editor has the book to itself and keeps readers out.
    editor.open(files.index());
    EditBook late;
    EXPECT_EQ(bookErrorCode([&] { late.openForReading(files.index()); }), Book::IndexNotFound);
}

// The quiz on a book whose files cannot be written: it opens for reading, says once that the counts
// stay with this session, counts, and writes nothing back.
TEST_F(ReadOnlyTest, TheQuizOnReadOnlyFilesCountsForTheSessionOnly)
{
    if (geteuid() == 0) {
        GTEST_SKIP() << "file permissions do not bind the superuser";
    }
    for (const std::string& path : files.existing()) {
        std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    }
    const auto before = contents();
    RecordingView views[2];
    QuizBook quiz(views[0], views[1]);
    quiz.open(files.index());
    EXPECT_TRUE(quiz.readOnly());
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0].icon, MessagePresenter::Icon::Information);
    quiz.next();
    quiz.countAsked();
    quiz.countRight();
    EXPECT_EQ(quiz.records()[0].askedCount + quiz.records()[1].askedCount, 1u);
    quiz.close();
    EXPECT_EQ(contents(), before);
    EXPECT_EQ(presenter.shown.size(), 1u);

    // Opened for editing, the same book is refused.
    EditBook editor;
    EXPECT_EQ(bookErrorCode([&] { editor.open(files.index()); }), Book::IndexNotFound);
}
