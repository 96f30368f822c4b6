/*
 * Runs File against real files: sequential copies, positioned reads and writes, and the number of
 * calls the fault injector counts. Contents come from pattern, where a byte depends on its offset,
 * so a block that lands in the wrong place shows up when the file is read back. Written files are
 * closed before that comparison.
 */
#include "platform/posix/File.h"
#include "support/TempDir.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace sumire;
using sumire::test::Bytes;
using sumire::test::TempDir;

namespace {

// The multiple of 7 alone would repeat every 256 bytes; i / 251 breaks that. Byte 0 is 0, while
// byte 256 is 1792 + 1 cut to eight bits, which is 1.
Bytes pattern(std::size_t size)
{
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    }
    return bytes;
}

// Takes the half-open range [from, to); from must not exceed to, nor to the size.
Bytes slice(const Bytes& bytes, std::size_t from, std::size_t to)
{
    return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.begin() + static_cast<std::ptrdiff_t>(to));
}

} // namespace

// Two copies in a row continue where the first left both files, and a source that ends stops the copy.
TEST(FileTest, CopyFromContinuesAtBothPositionsAndStopsWhereTheSourceEnds)
{
    struct Case {
        std::size_t sourceSize;
        std::uint64_t first;
        std::uint64_t second;
        std::uint64_t copied;
    };
    // In the third case the second copy asks for 61 bytes and gets the 60 that are left. In the
    // last the source ends inside one copy and the other adds only what remains, 40000 in all.
    const Case cases[] = {{100, 0, 0, 0},
                          {100, 40, 60, 100},
                          {100, 40, 61, 100},
                          {3 << 20, 1 << 20, 2 << 20, 3 << 20},
                          {40000, 50000, 1, 40000}};
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sourceSize);
        const Bytes source = pattern(c.sourceSize);
        test::writeFile(dir.file("source"), source);
        File in(dir.file("source"), File::Mode::Read);
        File out(dir.file("copy"), File::Mode::CreateReadWrite);
        // The language leaves open which operand runs first; the sum is the smaller of first +
        // second and the source size either way.
        EXPECT_EQ(out.copyFrom(in, c.first) + out.copyFrom(in, c.second), c.copied);
        EXPECT_EQ(in.position(), c.copied);
        EXPECT_EQ(out.position(), c.copied);
        out.close();
        EXPECT_EQ(test::readFile(dir.file("copy")), slice(source, 0, c.copied));
    }
}

// Between two file systems the kernel will not copy; the bytes come through memory, in blocks.
TEST(FileTest, CopyFromAnotherFileSystemComesThroughMemory)
{
    if (!std::filesystem::is_directory("/dev/shm")) {
        GTEST_SKIP() << "no /dev/shm";
    }
    TempDir dir;
    // This path is outside the TempDir, so the test removes it itself; the process id keeps
    // simultaneous runs apart.
    const std::string sourcePath = "/dev/shm/sumire-file-test-" + std::to_string(::getpid());
    // The five extra bytes leave a partial last block for power-of-two blocks from 8 bytes up to 2
    // MiB.
    const Bytes source = pattern((2 << 20) + 5);
    test::writeFile(sourcePath, source);
    File in(sourcePath, File::Mode::Read);
    File out(dir.file("copy"), File::Mode::CreateReadWrite);
    EXPECT_EQ(out.copyFrom(in, 3 << 20), source.size());
    // The file is still open here: POSIX allows the name to go while a descriptor holds the data.
    std::filesystem::remove(sourcePath);
    out.close();
    EXPECT_EQ(test::readFile(dir.file("copy")), source);
}

TEST(FileTest, PositionedReadsAndWritesLeaveTheFilePositionAlone)
{
    TempDir dir;
    const Bytes bytes = pattern(1000);
    test::writeFile(dir.file("data"), bytes);
    File file(dir.file("data"), File::Mode::ReadWrite);
    file.seek(10);

    Bytes read(100);
    EXPECT_EQ(file.readAt(read.data(), read.size(), 950), 50u) << "the file ends first";
    EXPECT_EQ(slice(read, 0, 50), slice(bytes, 950, 1000));
    // Starts two bytes past the end, so bytes 1000 and 1001 become a gap that reads as zeros and
    // the length grows to 1002 + 3.
    file.writeAt("xyz", 3, 1002);
    EXPECT_EQ(file.position(), 10u);
    EXPECT_EQ(file.length(), 1005u);
    Bytes expected = bytes;
    expected.insert(expected.end(), {0, 0, 'x', 'y', 'z'});
    file.close();
    EXPECT_EQ(test::readFile(dir.file("data")), expected);
}

TEST(FileTest, EachCopyAndPositionedCallIsOneCallForTheFaultInjector)
{
    TempDir dir;
    test::writeFile(dir.file("source"), pattern(3 << 20));
    File in(dir.file("source"), File::Mode::Read);
    File out(dir.file("copy"), File::Mode::CreateReadWrite);
    std::uint8_t byte = 0;
    const std::function<void()> calls[] = {
        [&] { out.copyFrom(in, 3 << 20); },
        [&] { in.readAt(&byte, 1, 0); },
        [&] { out.writeAt(&byte, 1, 0); },
    };
    for (const auto& call : calls) {
        // Opening a file counts as a call too, so the count starts afresh before each measured
        // one.
        FileFaults::reset();
        call();
        EXPECT_EQ(FileFaults::calls(), 1u);
        // The number counts from here, not from the reset: one call has been made already and the
        // next one fails. For the copy that next call starts at the source's end, and it must
        // still reach the injector.
        FileFaults::failCall(1);
        EXPECT_THROW(call(), File::Failure);
        FileFaults::reset();
    }
}
