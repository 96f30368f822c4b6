/*
 * Drives both kinds of book through opening, resetting a count and closing, with one chosen file
 * call made to fail. Each round starts from fresh files and moves the failure one call further,
 * until a round finishes before reaching it. That last round is the one without a fault, and it
 * checks the complete result.
 */
#include "BookFiles.h"

#include <gtest/gtest.h>

using namespace sumire;
using namespace sumire::test;

namespace {

class BookFaultTest : public testing::TestWithParam<BookKind> {
protected:
    // A failed ASSERT leaves the test body early, so the fault is also cleared here, before the
    // next test.
    void TearDown() override { FileFaults::reset(); }
};

INSTANTIATE_TEST_SUITE_P(Kinds, BookFaultTest, testing::Values(BookKind::Quiz, BookKind::Edit),
                         [](const auto& info) { return kindName(info.param); });

} // namespace

// Fails each platform call of opening, changing and closing a book in turn: whichever fails, the book
// ends closed with its files released, and its index holds either the old records or the new ones.
TEST_P(BookFaultTest, EveryFailingFileCallLeavesTheBookClosedAndItsIndexWhole)
{
    const auto original = sampleRecords(3);
    auto changed = original;
    // This is what resetCounts() for index 1 should leave in the file.
    changed[1].rightCount = changed[1].askedCount = 0;

    int failedCloses = 0;
    for (std::uint64_t n = 1;; ++n) {
        SCOPED_TRACE(n);
        BookFiles files(original);
        auto book = makeBook(GetParam());

        FileFaults::failCall(n);
        bool opened = true;
        try {
            book->open(files.index());
            book->resetCounts(std::vector<std::int32_t>{1});
        } catch (const Book::Error&) {
            opened = false;
        }
        book->close();
        // The count is read before reset(), and reset() comes before the checks, because held()
        // and readFile() use files themselves.
        const bool faultHit = FileFaults::calls() >= n;
        FileFaults::reset();

        EXPECT_FALSE(book->isOpen());
        EXPECT_EQ(book->count(), 0);
        EXPECT_EQ(files.held(), std::vector<std::string>{});
        const Bytes index = readFile(files.index());
        const bool reported = !book->takeNotices().empty();
        if (!faultHit) {
            EXPECT_TRUE(opened);
            EXPECT_FALSE(reported);
            EXPECT_EQ(index, indexBytes(changed));
            break;
        }
        EXPECT_EQ(reported, opened) << "a failure at close is reported, one at open is raised";
        failedCloses += reported;
        EXPECT_TRUE(index == indexBytes(original) || index == indexBytes(changed));
        ASSERT_LT(n, 100u) << "opening and closing a small book should take a handful of calls";
    }
    EXPECT_EQ(failedCloses, 1) << "the one write of the write-back";
}
