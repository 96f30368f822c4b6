/*
 * Runs books through opening, closing, resetting counts and failing, and compares what each leaves
 * in memory with what it leaves on disk. BookKindTest holds what quiz and edit books share and
 * runs each of its tests once per kind, while the plain tests below it cover the error messages
 * and what belongs to one kind. A test sets up files through BookFiles, acts on the book, then
 * reads the index back as raw bytes. Those byte checks rest on a record of 40 bytes whose first
 * eight are its two counts. A book holds its files while open, so an edit book used for setup must
 * be gone before another book opens them.
 */
#include "BookFiles.h"
#include "QuestionFixtures.h"

#include "book/EditBook.h"
#include "book/QuizBook.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace sumire;
using namespace sumire::test;

namespace {

// The state shared by a book not yet opened, one closed, and one whose open failed. It is a
// template so that a book reached through the common base and a QuizBook held by value both fit.
// The checks are EXPECTs, so one failure still lets the others report.
template <typename AnyKind> void expectClosed(const AnyKind& book)
{
    EXPECT_FALSE(book.isOpen());
    EXPECT_EQ(book.count(), 0);
    EXPECT_TRUE(book.records().empty());
    EXPECT_TRUE(book.indexPath().empty());
    EXPECT_FALSE(book.dirty());
}

// What opening and closing do the same way for both kinds of book.
class BookKindTest : public testing::TestWithParam<BookKind> {
protected:
    // GoogleTest builds a new fixture for each test, so a test starts with a fresh, closed book of
    // the kind it runs for.
    std::unique_ptr<AnyBook> book = makeBook(GetParam());
};

// Each TEST_P above this fixture's name runs twice, and the lambda puts the kind into the test's
// name so that a failure shows which one broke.
INSTANTIATE_TEST_SUITE_P(Kinds, BookKindTest, testing::Values(BookKind::Quiz, BookKind::Edit),
                         [](const auto& info) { return kindName(info.param); });

} // namespace

// Ties the numeric value of each code to its message: the table's position is the code, so
// inserting or reordering a code without moving its text fails here.
TEST(BookErrorTest, EveryCodeHasItsMessageAndTheFatalOnesTwoLines)
{
    const char* expected[] = {
        "問題情報ファイルが見つかりません。",
        "問題ファイルが見つかりません。",
        "画像ファイルが見つかりません。",
        "音声ファイルが見つかりません。",
        "追加データファイルが見つかりません。",
        "問題情報ファイルのサイズが異常です。",
        "問題情報ファイルが異常です。",
        "問題ファイルが異常です。",
        "画像ファイルが異常です。",
        "音声ファイルが異常です。",
        "追加データファイルが異常です。",
        "問題集が選択されていません。",
        "問題集に問題が登録されていません。",
        "全ての問題を出題しました。",
        "出題が出来ません。",
        "問題の追加に失敗しました。",
        "ファイルへの出力に失敗しました。",
        "異常な問題番号です。",
        "編集のための問題が選択されていません。",
        "問題の削除に失敗しました。\n致命的なエラーです。",
        "問題の変更に失敗しました。\n致命的なエラーです。",
        "問題数が上限に達しました。\nこれ以上問題を追加することは出来ません。",
    };
    // The 22 codes run from 0 to 21. The last three, 19 to 21, carry exactly one line break and
    // the others none.
    for (int index = 0; index < 22; ++index) {
        const Book::Error error(static_cast<Book::Code>(index));
        EXPECT_EQ(error.code, index);
        EXPECT_STREQ(error.message, expected[index]) << index;
        const std::string text = error.message;
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), index >= 19 ? 1 : 0) << index;
    }
}

// An index of zero bytes is valid and means no questions, so the count cannot tell such a book
// from a closed one; isOpen and the index path do. Closing it must write nothing into the index.
TEST_P(BookKindTest, FiveEmptyFilesAreABookWithoutQuestions)
{
    BookFiles files;
    book->open(files.index());
    EXPECT_TRUE(book->isOpen());
    EXPECT_EQ(book->count(), 0);
    EXPECT_EQ(book->indexPath(), files.index());
    EXPECT_EQ(files.held(), files.existing());

    book->close();
    expectClosed(*book);
    EXPECT_TRUE(files.released());
    EXPECT_TRUE(readFile(files.index()).empty());
}

TEST_P(BookKindTest, OpenLoadsEveryRecord)
{
    const auto records = sampleRecords(300); // more than one buffer of records
    BookFiles files(records);
    book->open(files.index());
    ASSERT_EQ(book->count(), 300);
    EXPECT_TRUE(std::equal(records.begin(), records.end(), book->records().begin(), book->records().end()));
    EXPECT_FALSE(book->dirty());
}

// Each case spoils one thing in a sound book of two records and expects the code for it. The same
// book object goes through the whole list, so anything a failed open left behind would show in the
// cases after it.
TEST_P(BookKindTest, BrokenOrIncompleteBooksFailWithTheirCodeAndReleaseEverything)
{
    struct Case {
        const char* what;
        std::function<void(BookFiles&)> spoil;
        Book::Code code;
    };
    // Returns a function that rewrites the index with a single nonzero offset in the first record.
    // It captures by copy because it runs later, in the loop, when these arguments are gone.
    auto firstRecordWith = [](DataFile file, std::uint32_t offset) {
        return [=](BookFiles& files) {
            auto records = sampleRecords(2);
            records[0].questionOffset(file) = offset;
            writeFile(files.index(), indexBytes(records));
        };
    };
    auto missing = [](DataFile file) { return [=](BookFiles& files) { std::remove(files.data(file).c_str()); }; };
    // 39 and 41 bytes lie on either side of one 40-byte record, so neither divides evenly. A
    // gigabyte does divide, into 25,000,000 records, and so does 32767 * 40 = 1,310,680 bytes;
    // those two are refused for their record count, not for a remainder.
    const Case cases[] = {
        {"no index", [](BookFiles& files) { std::remove(files.index().c_str()); }, Book::IndexNotFound},
        {"index of 41 bytes", [](BookFiles& files) { writeFile(files.index(), Bytes(41, 0)); }, Book::IndexSizeInvalid},
        {"index of 39 bytes", [](BookFiles& files) { writeFile(files.index(), Bytes(39, 0)); }, Book::IndexSizeInvalid},
        // One record more than a book may hold, and a sparse gigabyte: neither is ever allocated.
        {"index of 32767 records",
         [](BookFiles& files) { std::filesystem::resize_file(files.index(), 32767 * IndexRecord::kSize); },
         Book::IndexSizeInvalid},
        {"index of a gigabyte", [](BookFiles& files) { std::filesystem::resize_file(files.index(), 1000000000ull); },
         Book::IndexSizeInvalid},
        {"questionText 4", firstRecordWith(DataFile::Texts, 4), Book::IndexInvalid},
        {"questionImage 12", firstRecordWith(DataFile::Images, 12), Book::IndexInvalid},
        {"questionSound 8", firstRecordWith(DataFile::Sounds, 8), Book::IndexInvalid},
        {"questionSupple 1", firstRecordWith(DataFile::Supple, 1), Book::IndexInvalid},
        {"no texts", missing(DataFile::Texts), Book::TextsNotFound},
        {"no images", missing(DataFile::Images), Book::ImagesNotFound},
        {"no sounds", missing(DataFile::Sounds), Book::SoundsNotFound},
        {"no supplementary", missing(DataFile::Supple), Book::SuppleNotFound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew for each case, so the damage of one does not reach the next.
        BookFiles files(sampleRecords(2));
        c.spoil(files);
        EXPECT_EQ(bookErrorCode([&] { book->open(files.index()); }), c.code);
        expectClosed(*book);
        // A failure may come after some of the files were already opened; an empty list shows that
        // those were let go too.
        EXPECT_EQ(files.held(), std::vector<std::string>{});

        // After the failure the same object must open a good book as if nothing had happened.
        BookFiles good(sampleRecords(3));
        book->open(good.index());
        EXPECT_EQ(book->count(), 3);
        book->close();
    }
    // A failed open speaks through its error code alone. Taken after the loop, this covers the
    // failures and the good opens and closes between them.
    EXPECT_EQ(book->takeNotices(), std::vector<Notice>{});
}

TEST_P(BookKindTest, OpenClosesTheBookOpenBefore)
{
    BookFiles first(sampleRecords(2));
    BookFiles second(sampleRecords(5));
    book->open(first.index());
    // Gives the first book a change to write, so that the second open has to save it before moving
    // on.
    book->resetCounts(std::vector<std::int32_t>{1});
    book->open(second.index());
    EXPECT_EQ(book->count(), 5);
    EXPECT_TRUE(first.released());
    EXPECT_EQ(readFile(first.index())[40], 0); // the first book's change reached its index
}

// Covers both a book that was never opened and a second close in a row. As nothing was changed,
// the index must keep its bytes and no notice may appear.
TEST_P(BookKindTest, ClosingAClosedBookDoesNothing)
{
    book->close();
    expectClosed(*book);

    BookFiles files(sampleRecords(1));
    book->open(files.index());
    book->close();
    book->close();
    expectClosed(*book);
    EXPECT_EQ(readFile(files.index()), indexBytes(sampleRecords(1)));
    EXPECT_EQ(book->takeNotices(), std::vector<Notice>{});
}

// The indices are worked through in order and the first bad one raises, with no undo of those
// before it. In {0, 5, 99, 7}, records 0 and 5 are already zero when 99 raises, while 7 still has
// its 17 and 27. The book is not marked changed in that case.
TEST_P(BookKindTest, ResetCountsChecksEachIndexAndMarksTheBookChangedOnlyWhenAllWereGood)
{
    std::vector<std::int32_t> none;
    EXPECT_EQ(bookErrorCode([&] { book->resetCounts(none); }), Book::NotOpen);

    BookFiles files(sampleRecords(10));
    book->open(files.index());
    EXPECT_EQ(bookErrorCode([&] {
                  book->resetCounts(std::vector<std::int32_t>{0, 5, 99, 7});
              }),
              Book::BadQuestionIndex);
    EXPECT_FALSE(book->dirty());
    for (int i = 0; i < 10; ++i) {
        const bool reset = i == 0 || i == 5;
        EXPECT_EQ(book->records()[i].rightCount, reset ? 0u : 10u + i) << i;
        EXPECT_EQ(book->records()[i].askedCount, reset ? 0u : 20u + i) << i;
    }
    // With ten records the valid indices are 0 to 9, so -1 and 10 are the nearest bad values on
    // each side.
    EXPECT_EQ(bookErrorCode([&] { book->resetCounts(std::vector<std::int32_t>{-1}); }), Book::BadQuestionIndex);
    EXPECT_EQ(bookErrorCode([&] { book->resetCounts(std::vector<std::int32_t>{10}); }), Book::BadQuestionIndex);

    book->resetCounts(std::vector<std::int32_t>{9});
    EXPECT_TRUE(book->dirty());
}

TEST_P(BookKindTest, ClosingRewritesOnlyTheChangedRecordAndKeepsTheIndexSize)
{
    BookFiles files(sampleRecords(3));
    const Bytes before = readFile(files.index());
    book->open(files.index());
    book->resetCounts(std::vector<std::int32_t>{1});
    book->close();

    Bytes expected = before;
    // Bytes 40 to 47 are the two four-byte counts of record 1. Comparing whole files also proves
    // that the length and the records on either side stay the same.
    std::fill(expected.begin() + 40, expected.begin() + 48, 0);
    EXPECT_EQ(readFile(files.index()), expected);
    EXPECT_EQ(book->takeNotices(), std::vector<Notice>{});
}

// The write-back touches the changed records only: what lies between them on disk stays as it is, even
// when it no longer matches the book's memory.
TEST_P(BookKindTest, ClosingWritesTheChangedRecordsAndNothingBetweenThem)
{
    BookFiles files(sampleRecords(5));
    book->open(files.index());
    // Out of order and with 3 given twice: a duplicate is accepted and gives the same result as
    // naming it once.
    book->resetCounts(std::vector<std::int32_t>{3, 1, 3});
    Bytes onDisk = readFile(files.index());
    // Marks the first byte of the untouched records on disk while the book is open. A write-back
    // that covered the whole span from record 1 to 3 would put the old byte of record 2 back and
    // lose its mark.
    for (const std::size_t untouched : {0, 2, 4}) {
        onDisk[untouched * IndexRecord::kSize] = 0xEE;
    }
    writeFile(files.index(), onDisk);
    book->close();

    Bytes expected = onDisk;
    for (const std::size_t reset : {1, 3}) {
        std::fill_n(expected.begin() + static_cast<std::ptrdiff_t>(reset * IndexRecord::kSize), 8, 0);
    }
    EXPECT_EQ(readFile(files.index()), expected);
}

TEST_P(BookKindTest, DestroyingAChangedBookWritesItsIndexBack)
{
    BookFiles files(sampleRecords(2));
    book->open(files.index());
    book->resetCounts(std::vector<std::int32_t>{0});
    // Destroys the book without a close, so the destructor has to do the write-back and release
    // the files.
    book.reset();

    auto expected = sampleRecords(2);
    expected[0].rightCount = expected[0].askedCount = 0;
    EXPECT_EQ(readFile(files.index()), indexBytes(expected));
    EXPECT_TRUE(files.released());
}

// The refusal does not depend on the kinds: either kind is turned away while the first book is
// open, and with the same code as a missing index. The first book stays usable, and once it closes
// the files can be opened again.
TEST_P(BookKindTest, ASecondOpenerInThisProcessIsRefusedWithTheIndexCode)
{
    BookFiles files(sampleRecords(2));
    book->open(files.index());
    for (BookKind kind : {BookKind::Quiz, BookKind::Edit}) {
        auto second = makeBook(kind);
        EXPECT_EQ(bookErrorCode([&] { second->open(files.index()); }), Book::IndexNotFound) << kindName(kind);
        expectClosed(*second);
    }
    EXPECT_EQ(book->count(), 2);

    book->close();
    auto second = makeBook(GetParam());
    second->open(files.index());
    EXPECT_EQ(second->count(), 2);
}

TEST_P(BookKindTest, AnotherProcessCannotOpenAnOpenBook)
{
    BookFiles files(sampleRecords(2));
    // The child's exit status is the code its open raised, or 100 when the open succeeded.
    auto openInChild = [&] {
        // The child gets a copy of the parent's memory, the open book included, but makes a book
        // of its own to try the open. 100 and 101 lie outside the error codes 0 to 21, so an exit
        // status has one meaning.
        const pid_t child = fork();
        if (child == 0) {
            int status = 100;
            try {
                EditBook other{NoticeSink::unheard()};
                other.open(files.index());
            } catch (const Book::Error& error) {
                status = error.code;
            } catch (...) {
                status = 101;
            }
            // Leaves without running destructors of the parent's copied objects or exit handlers.
            // A plain return would carry the child on through the rest of the tests.
            _exit(status);
        }
        int status = -1;
        waitpid(child, &status, 0);
        // A child ended by a signal has no exit status; -1 matches neither expected value.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };

    book->open(files.index());
    EXPECT_EQ(openInChild(), static_cast<int>(Book::IndexNotFound));
    book->close();
    EXPECT_EQ(openInChild(), 100);
}

// A write-back fails where no caller is left to raise it to: while closing, and while opening another book
// closes the one before. The notice waits for the caller across the open, and is taken once.
TEST_P(BookKindTest, AFailedWriteBackIsLeftAsANoticeAndTheBookEndsClosed)
{
    const std::vector<Notice> failed{{Notice::Kind::Failure, "問題集を閉じるのに失敗しました。"}};
    BookFiles files(sampleRecords(2));
    const Bytes before = readFile(files.index());
    book->open(files.index());
    book->resetCounts(std::vector<std::int32_t>{0});

    // The next file call fails, and since close comes next, that call belongs to the write-back.
    // The reset counts are then lost: the book closes anyway and the index keeps its old bytes.
    FileFaults::failCall(1);
    book->close();
    FileFaults::reset();

    EXPECT_EQ(book->takeNotices(), failed);
    EXPECT_EQ(book->takeNotices(), std::vector<Notice>{});
    expectClosed(*book);
    EXPECT_TRUE(files.released());
    EXPECT_EQ(readFile(files.index()), before);

    BookFiles next(sampleRecords(1));
    book->open(files.index());
    book->resetCounts(std::vector<std::int32_t>{0});
    FileFaults::failCall(1);
    // The single fault is used up by the write-back of the old book, so opening the next one goes
    // through and its one record is loaded.
    book->open(next.index());
    FileFaults::reset();
    EXPECT_EQ(book->count(), 1);
    EXPECT_EQ(book->takeNotices(), failed);
    EXPECT_EQ(readFile(files.index()), before);
}

TEST(QuizBookTest, StartsClosedAndForgetsItsQuestionWheneverItCloses)
{
    BookFiles files;
    {
        // The inner scope ends this book before the quiz book opens; while it lived, the open
        // would be refused.
        EditBook edit{NoticeSink::unheard()};
        edit.open(files.index());
        edit.add(textQuestion("q", "a"));
        edit.add(textQuestion("q", "a"));
    }
    QuizBook book{NoticeSink::unheard()};
    expectClosed(book);
    EXPECT_EQ(book.currentIndex(), -1);

    book.open(files.index());
    // The range set by opening takes in both questions, but no question is current until next is
    // called.
    EXPECT_EQ(book.range(), (QuizRange{0, 2, true}));
    EXPECT_EQ(book.currentIndex(), -1);
    book.next();
    EXPECT_TRUE(book.current().questionSide.text);

    book.close();
    // Closing clears the current question's contents as well as its index, so nothing of the
    // closed book can still be shown.
    EXPECT_EQ(book.currentIndex(), -1);
    EXPECT_FALSE(book.current().questionSide.text);
}

TEST(EditBookTest, CapacityIsTwiceTheQuestionsButAtLeastEightAndTheSentinelHoldsTheDataLengths)
{
    struct Case {
        std::size_t questions;
        std::int32_t capacity;
    };
    // Capacity is the larger of 8 and twice the count: 3 gives 8, 4 just reaches 8 by doubling,
    // and 5 is the first to pass it with 10.
    for (const Case& c : {Case{0, 8}, Case{3, 8}, Case{4, 8}, Case{5, 10}, Case{300, 600}}) {
        SCOPED_TRACE(c.questions);
        // The lengths are those of the text, image, sound and supplementary files in that order.
        // They differ from one another, so a sentinel field filled from the wrong file would be
        // noticed.
        BookFiles files(sampleRecords(c.questions), {8, 16, 24, 4});
        EditBook book{NoticeSink::unheard()};
        EXPECT_EQ(book.capacity(), 0);
        EXPECT_EQ(book.editIndex(), -1);

        book.open(files.index());
        EXPECT_EQ(book.count(), static_cast<std::int32_t>(c.questions));
        EXPECT_EQ(book.capacity(), c.capacity);
        EXPECT_EQ(book.editIndex(), -1);
        const IndexRecord& sentinel = book.sentinel();
        EXPECT_EQ(sentinel.questionText, 8u);
        EXPECT_EQ(sentinel.questionImage, 16u);
        EXPECT_EQ(sentinel.questionSound, 24u);
        EXPECT_EQ(sentinel.questionSupple, 4u);

        // An empty list is accepted on an open book and must change no record.
        book.resetCounts(std::vector<std::int32_t>{});
        book.close();
        EXPECT_EQ(book.capacity(), 0);
        // The sentinel never reaches the index file.
        EXPECT_EQ(readFile(files.index()), indexBytes(sampleRecords(c.questions)));
    }
}
