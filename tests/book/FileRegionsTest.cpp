/*
 * Checks copying, cutting and replacing byte ranges within a file, by comparing each result with
 * the same splice made in memory. The fixture points temporary files at a directory of its own, so
 * a leftover shows as that directory not being empty. Faults are injected by call number: a clean
 * run counts the file calls, then each of them is made to fail in turn.
 */
#include "QuestionFixtures.h"

#include "book/FileRegions.h"
#include "support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

using namespace sumire;
using sumire::test::Bytes;
using sumire::test::ScopedTmpDir;
using sumire::test::TempDir;

namespace {

// Multiplying by 7 alone would repeat every 256 bytes; the added i / 251 shifts each stretch. Byte
// 0 is 0 but byte 256 is 1, so a block copied to the wrong place shows up.
Bytes pattern(std::size_t size)
{
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    }
    return bytes;
}

// Works out the expected file: the original with `length` bytes from `start` replaced by `data`.
// The range must lie within the original.
Bytes spliced(const Bytes& original, std::size_t start, std::size_t length, const std::string& data)
{
    Bytes result(original.begin(), original.begin() + static_cast<std::ptrdiff_t>(start));
    result.insert(result.end(), data.begin(), data.end());
    result.insert(result.end(), original.begin() + static_cast<std::ptrdiff_t>(start + length), original.end());
    return result;
}

class FileRegionsTest : public ::testing::Test {
protected:
    // The fault counter outlives a single test, so it is cleared on both sides, even when an
    // assertion ends a test early.
    void SetUp() override { FileFaults::reset(); }
    void TearDown() override { FileFaults::reset(); }

    File openWith(const Bytes& bytes)
    {
        test::writeFile(m_dir.file("data"), bytes);
        return File(m_dir.file("data"), File::Mode::ReadWrite);
    }
    Bytes contents() const { return test::readFile(m_dir.file("data")); }
    bool tmpIsEmpty() const { return std::filesystem::is_empty(m_tmp.path()); }

    // The order matters: m_scopedTmp is built from the path of m_tmp and must be declared after
    // it.
    TempDir m_dir;
    TempDir m_tmp;
    ScopedTmpDir m_scopedTmp{m_tmp.path()};
};

} // namespace

TEST_F(FileRegionsTest, CopyBytesCopiesInBlocksAndStopsWhereTheSourceEnds)
{
    struct Case {
        std::size_t sourceSize;
        std::uint64_t asked;
        std::uint64_t copied;
    };
    // The sizes lie at 16384, one byte above it, and across several such blocks. Asking for 50000
    // bytes of 40000 returns 40000: a short source gives a smaller count, not an error.
    const Case cases[] = {{100, 0, 0},           {100, 40, 40},         {16384, 16384, 16384}, {40000, 16385, 16385},
                          {40000, 40000, 40000}, {40000, 50000, 40000}, {16384, 20000, 16384}};
    for (const Case& c : cases) {
        const Bytes source = pattern(c.sourceSize);
        test::writeFile(m_dir.file("source"), source);
        File in(m_dir.file("source"), File::Mode::Read);
        File out(m_dir.file("copy"), File::Mode::CreateReadWrite);
        EXPECT_EQ(copyBytes(out, in, c.asked), c.copied) << c.sourceSize << " " << c.asked;
        out.close();
        EXPECT_EQ(test::readFile(m_dir.file("copy")), Bytes(source.begin(), source.begin() + c.copied));
    }
}

TEST_F(FileRegionsTest, CutAndReplaceKeepEveryByteAroundTheRegion)
{
    struct Case {
        std::size_t start;
        std::size_t length;
        std::string data;
    };
    // The file is 50,000 bytes: more than three blocks of tail.
    const Case cases[] = {
        {0, 10, ""},
        {100, 5000, ""},
        {49990, 10, ""},
        {0, 50000, ""},
        {100, 0, ""},
        {100, 5, "longer data"},
        {100, 5000, "short"},
        {0, 0, "in front"},
        {50000, 0, "at the end"},
        {20000, 30000, "replaces the tail"},
    };
    for (const Case& c : cases) {
        const Bytes original = pattern(50000);
        File file = openWith(original);
        // An empty string selects the cut, so the case of start 100 and length 0 is a cut of
        // nothing and must leave the file as it was.
        if (c.data.empty()) {
            cutRegion(file, c.start, c.length);
        } else {
            replaceRegion(file, c.start, c.length, c.data.data(), c.data.size());
        }
        file.close();
        EXPECT_EQ(contents(), spliced(original, c.start, c.length, c.data)) << c.start << " " << c.length;
        EXPECT_TRUE(tmpIsEmpty());
    }
}

TEST_F(FileRegionsTest, RegionThatEndsTheFileIsCutWithoutATemporaryFile)
{
    const Bytes original = pattern(1000);
    File file = openWith(original);
    // No temporary file can be made there, so only the direct cut can succeed.
    ScopedTmpDir missing(m_dir.file("no-such-directory"));
    // 600 + 400 is the file's end. The file is then 600 bytes long, so the replacement at 500 +
    // 100 ends it again, and 503 bytes remain.
    cutRegion(file, 600, 400);
    replaceRegion(file, 500, 100, "xyz", 3);
    file.close();
    EXPECT_EQ(contents(), spliced(Bytes(original.begin(), original.begin() + 600), 500, 100, "xyz"));
}

TEST_F(FileRegionsTest, RegionPastTheEndFailsAndChangesNothing)
{
    const Bytes original = pattern(1000);
    File file = openWith(original);
    // 900 + 101 is one byte past the end.
    EXPECT_THROW(cutRegion(file, 900, 101), File::Failure);
    // A region of no length still has to start within the file or at its end.
    EXPECT_THROW(replaceRegion(file, 1001, 0, "x", 1), File::Failure);
    // The sum of start and length wraps round to 1 here, so a plain comparison of that sum with
    // the file size would let it through.
    EXPECT_THROW(cutRegion(file, UINT64_MAX, 2), File::Failure);
    file.close();
    EXPECT_EQ(contents(), original);
}

TEST_F(FileRegionsTest, FailureAtAnyCallPassesOnAndLeavesNoTemporaryFile)
{
    const Bytes original = pattern(40000);
    const std::string data = "new";
    std::uint64_t total = 0;
    {
        File file = openWith(original);
        // Resetting after the file is open keeps the opening out of the count, so that call 1 is
        // the first one of the replacement.
        FileFaults::reset();
        replaceRegion(file, 1000, 10, data.data(), data.size());
        total = FileFaults::calls();
    }
    // A handful of calls would mean that the loop below tries hardly any point of failure.
    ASSERT_GT(total, 5u);
    for (std::uint64_t n = 1; n <= total; ++n) {
        File file = openWith(original);
        FileFaults::failCall(n);
        EXPECT_THROW(replaceRegion(file, 1000, 10, data.data(), data.size()), File::Failure) << n;
        FileFaults::reset();
        EXPECT_TRUE(tmpIsEmpty()) << n;
        file.close();
        // The file holds at most the bytes the rewrite was making, never more and never a longer tail.
        const Bytes after = contents();
        const Bytes wanted = spliced(original, 1000, 10, data);
        const bool unchanged = after == original;
        // The size is compared first, which keeps std::equal from reading beyond the end of the
        // wanted bytes.
        const bool prefixOfResult =
            after.size() <= wanted.size() && std::equal(after.begin(), after.end(), wanted.begin());
        EXPECT_TRUE(unchanged || prefixOfResult) << n;
    }
}
