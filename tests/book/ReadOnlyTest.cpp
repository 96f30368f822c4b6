#include "BookFiles.h"
#include "QuestionFixtures.h"

#include "book/EditBook.h"
#include "book/QuizBook.h"

#include <cstdio>
#include <filesystem>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace sumire;
using namespace sumire::test;

namespace {

class ReadOnlyTest : public testing::Test {
protected:
    void SetUp() override
    {
        EditBook book{NoticeSink::unheard()};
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
};

// Runs `body` on the book at `index` as a user whom file permissions bind. The superuser is not bound by them,
// so as root the body runs in a child process that has dropped to "nobody". The child works from the book's
// folder and names the book relative to it, so that no folder above it need be open to others (a fresh root
// file system made by mktemp is not). Its failures are reported there and fail the test here.
template <typename Body> void asUnprivilegedUser(const std::string& index, Body&& body)
{
    if (::geteuid() != 0) {
        body(index);
        return;
    }
    const passwd* nobody = ::getpwnam("nobody");
    const uid_t uid = nobody ? nobody->pw_uid : 65534;
    const gid_t gid = nobody ? nobody->pw_gid : 65534;
    const std::filesystem::path book(index);
    std::filesystem::permissions(book.parent_path(),
                                 std::filesystem::perms::others_read | std::filesystem::perms::others_exec,
                                 std::filesystem::perm_options::add);
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        const bool dropped = ::chdir(book.parent_path().c_str()) == 0 && ::setgroups(0, nullptr) == 0 &&
                             ::setgid(gid) == 0 && ::setuid(uid) == 0 && ::geteuid() != 0;
        if (!dropped) {
            std::fprintf(stderr, "could not drop to an unprivileged user\n");
            ::_exit(2);
        }
        try {
            body(book.filename().string());
        } catch (const Error& error) {
            ADD_FAILURE() << "raised " << error.code << ": " << error.message;
        } catch (...) {
            ADD_FAILURE() << "raised an unknown exception";
        }
        ::_exit(testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the unprivileged run ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the unprivileged run failed (its messages are above)";
}

} // namespace

// Readers share a book: any number of them, never alongside an editor or the quiz, and a book opened for
// reading refuses every edit before touching a file and never writes its counts back.
TEST_F(ReadOnlyTest, ReadersShareABookAndKeepEditorsOut)
{
    const auto before = contents();
    NoticeLog readerNotices;
    EditBook reader{readerNotices};
    reader.openForReading(files.index());
    EXPECT_TRUE(reader.readOnly());
    EditBook second{NoticeSink::unheard()};
    second.openForReading(files.index());
    EXPECT_EQ(second.count(), 2);

    EditBook editor{NoticeSink::unheard()};
    EXPECT_EQ(bookErrorCode([&] { editor.open(files.index()); }), Book::IndexNotFound);
    NoticeLog quizNotices;
    QuizBook quiz{quizNotices};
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
    // The reader's counts are not written back, which is no failure; the quiz refused as in use says nothing more.
    EXPECT_EQ(readerNotices.take(), std::vector<Notice>{});
    EXPECT_EQ(quizNotices.take(), std::vector<Notice>{});

    // Once the readers are gone, an editor has the book to itself and keeps readers out.
    editor.open(files.index());
    EditBook late{NoticeSink::unheard()};
    EXPECT_EQ(bookErrorCode([&] { late.openForReading(files.index()); }), Book::IndexNotFound);
}

// The quiz on a book whose files cannot be written: it opens for reading, says once that the counts
// stay with this session, counts, and writes nothing back.
TEST_F(ReadOnlyTest, TheQuizOnReadOnlyFilesCountsForTheSessionOnly)
{
    for (const std::string& path : files.existing()) {
        std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                               std::filesystem::perms::others_read);
    }
    const auto before = contents();
    asUnprivilegedUser(files.index(), [&](const std::string& index) {
        NoticeLog quizNotices;
        QuizBook quiz{quizNotices};
        quiz.open(index);
        EXPECT_TRUE(quiz.readOnly());
        EXPECT_EQ(quizNotices.take(),
                  (std::vector<Notice>{{Notice::Kind::Information,
                                        "この問題集は書き込みできないため、出題数と正解数はこの間だけ数え、"
                                        "問題集には保存しません。"}}));
        quiz.next();
        quiz.countAsked();
        quiz.countRight();
        EXPECT_EQ(quiz.records()[0].askedCount + quiz.records()[1].askedCount, 1u);
        quiz.close();
        EXPECT_EQ(quizNotices.take(), std::vector<Notice>{});

        // Opened for editing, the same book is refused.
        EditBook editor{NoticeSink::unheard()};
        EXPECT_EQ(bookErrorCode([&] { editor.open(index); }), Book::IndexNotFound);
    });
    EXPECT_EQ(contents(), before);
}
