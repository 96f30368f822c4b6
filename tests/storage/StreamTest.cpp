/*
 * Exercises the memory and file streams through their shared reading and writing calls, checking
 * the bytes moved and the DataStream code raised on failure. Expected failures go through
 * streamErrorCode, which turns a thrown error into a value that can be compared. Readers and
 * writers differ at their ends: a memory reader may seek past its bytes and then reads nothing,
 * while a memory writer refuses to seek beyond its size.
 */
#include "storage/FileReader.h"
#include "storage/FileWriter.h"
#include "storage/MemoryReader.h"
#include "storage/MemoryWriter.h"
#include "support/TempDir.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

using namespace sumire;
using sumire::test::Bytes;
using sumire::test::TempDir;

namespace {

// Gives Code::Count when the call does not throw, so a missing error shows as a mismatch with the
// expected code. Exceptions of other types pass through.
template <typename Call> DataStream::Code streamErrorCode(Call&& call)
{
    try {
        call();
    } catch (const DataStream::Error& error) {
        return error.kind();
    }
    return DataStream::Code::Count;
}

} // namespace

TEST(DataReaderTest, ReadLongIsLittleEndianAndNeedsFourBytes)
{
    const Bytes bytes = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07};
    MemoryReader reader(std::span<const std::uint8_t>(bytes).first(4));
    EXPECT_EQ(reader.ReadLong(), 0x04030201u);

    // The array holds more bytes behind these three, so the reader must stop at the end of its
    // span and not of the memory.
    MemoryReader shortReader(std::span<const std::uint8_t>(bytes).first(3));
    EXPECT_EQ(streamErrorCode([&] { shortReader.ReadLong(); }), DataStream::TooShort);
}

TEST(DataReaderTest, ReadStringCases)
{
    struct Case {
        std::string data;
        std::uint32_t expected;
        std::string text;
        bool terminated;
    };
    const Case cases[] = {
        {std::string("abc\0def", 7), 3, "abc", true},
        {std::string(256, 'q'), 256, std::string(256, 'q'), false},
        {std::string(300, 'q'), 256, std::string(256, 'q'), false},
        {"abc", 3, "abc", true},
        {std::string("\0", 1), 0, "", true},
    };
    for (const Case& c : cases) {
        // The tail lies outside the reader's span; a read that overruns the data would pick it up.
        const std::string stored = c.data + "tail";
        MemoryReader reader(std::span(reinterpret_cast<const std::uint8_t*>(stored.data()), c.data.size()));
        char buffer[257];
        // A guard just behind the 256 bytes that ReadString may use. A text that fills them all
        // gets no terminator, and the guard must survive.
        buffer[256] = '!';
        // Filled with a visible character, so that a terminator found later must have been written
        // by ReadString.
        std::fill(buffer, buffer + 256, '#');
        EXPECT_EQ(reader.ReadString(buffer, 256), c.expected) << c.data.size();
        EXPECT_EQ(std::string(buffer, c.expected), c.text);
        if (c.terminated) {
            EXPECT_EQ(buffer[c.expected], '\0');
        }
        EXPECT_EQ(buffer[256], '!');
    }
}

TEST(MemoryReaderTest, ReadsAreClampedToTheBytesAndASeekPastThemReadsNothing)
{
    const Bytes bytes = {'a', 'b', 'c', 'd', 'e'};
    MemoryReader reader(bytes);
    EXPECT_EQ(reader.GetLength(), 5u);
    char buffer[8] = {};
    EXPECT_EQ(reader.Read(buffer, 3), 3u);
    // Asks for 8 with two of the five bytes left, and gets 2.
    EXPECT_EQ(reader.Read(buffer + 3, 8), 2u);
    EXPECT_EQ(std::string(buffer, 5), "abcde");
    EXPECT_EQ(reader.Read(buffer, 8), 0u);
    reader.Seek(4);
    EXPECT_EQ(reader.ReadByte(), 'e');
    // The seek itself raises nothing. After it a block read returns 0, but ReadByte, which must
    // deliver a byte, raises TooShort.
    reader.Seek(9);
    EXPECT_EQ(reader.Read(buffer, 8), 0u);
    EXPECT_EQ(streamErrorCode([&] { reader.ReadByte(); }), DataStream::TooShort);
}

TEST(MemoryWriterTest, GrowsByDoublingAndKeepsEveryByte)
{
    MemoryWriter writer;
    writer.Open(8192);
    // One byte more than the opening capacity, so a single doubling to 16384 is enough.
    Bytes data(8193);
    for (std::size_t i = 0; i < data.size(); ++i) {
        // Multiplying by 7 gives 256 different values before the pattern repeats, so shifted or
        // lost bytes show.
        data[i] = static_cast<std::uint8_t>(i * 7);
    }
    writer.Write(data.data(), static_cast<std::uint32_t>(data.size()));
    EXPECT_EQ(writer.capacity(), 16384u);
    ASSERT_EQ(writer.GetSize(), 8193u);
    EXPECT_EQ(Bytes(writer.GetBuffer(), writer.GetBuffer() + 8193), data);
}

TEST(MemoryWriterTest, SeekWithinSizeOverwritesAndKeepsTheHighWaterMark)
{
    MemoryWriter writer;
    writer.Open(4);
    writer.Write("abcdef", 6);
    // Seeking to exactly the size is allowed; position 7 below is the first one refused.
    writer.Seek(6);
    writer.Seek(1);
    writer.Write("XY", 2);
    // The last write ends at position 3, but the size stays at the furthest byte ever written.
    EXPECT_EQ(writer.GetSize(), 6u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(writer.GetBuffer()), 6), "aXYdef");
    EXPECT_EQ(streamErrorCode([&] { writer.Seek(7); }), DataStream::SeekFailed);
}

TEST(StreamTest, ClosedStreamsRaiseNotOpenAndCloseTwiceIsHarmless)
{
    FileReader fileReader;
    FileWriter fileWriter;
    MemoryWriter memoryWriter;
    char c = 0;
    const std::function<void()> calls[] = {
        [&] { fileReader.Read(&c, 1); }, [&] { fileReader.GetLength(); },    [&] { fileReader.Seek(0); },
        [&] { fileReader.ReadLong(); },  [&] { fileWriter.Write(&c, 1); },   [&] { fileWriter.Flush(); },
        [&] { fileWriter.Seek(0); },     [&] { memoryWriter.Write(&c, 1); }, [&] { memoryWriter.Flush(); },
        [&] { memoryWriter.Seek(0); },
    };
    for (const auto& call : calls) {
        // None of these streams was ever opened, so each call must raise NotOpen before it does
        // anything else.
        EXPECT_EQ(streamErrorCode(call), DataStream::NotOpen);
    }
    fileReader.Close();
    fileReader.Close();
    memoryWriter.Close();
}

TEST(FileStreamTest, WriteThenReadBackAndMissingFileRaisesOpenFailed)
{
    TempDir dir;
    FileWriter writer;
    writer.Open(dir.file("out"));
    writer.WriteLong(0x11223344);
    writer.Write("tail", 4);
    writer.Close();

    FileReader reader;
    reader.Open(dir.file("out"));
    EXPECT_EQ(reader.GetLength(), 8u);
    EXPECT_EQ(reader.ReadLong(), 0x11223344u);
    // The long takes bytes 0 to 3 and "tail" 4 to 7, so byte 6 is the 'i'.
    reader.Seek(6);
    EXPECT_EQ(reader.ReadByte(), 'i');

    EXPECT_EQ(streamErrorCode([&] { reader.Open(dir.file("missing")); }), DataStream::OpenFailed);
    // The reader was open on the first file; a failed Open leaves it closed and not on the old
    // file.
    EXPECT_EQ(streamErrorCode([&] { reader.GetLength(); }), DataStream::NotOpen);
}

TEST(FileStreamTest, PlatformFailuresBecomeTheCodeOfTheOperation)
{
    TempDir dir;
    test::writeFile(dir.file("in"), std::string("abcd"));
    FileReader reader;
    reader.Open(dir.file("in"));
    char buffer[4];
    // Armed anew before each operation, so that each one meets a failure of its own.
    FileFaults::failCall(1);
    EXPECT_EQ(streamErrorCode([&] { reader.Read(buffer, 4); }), DataStream::ReadFailed);
    FileFaults::failCall(1);
    EXPECT_EQ(streamErrorCode([&] { reader.Seek(0); }), DataStream::SeekFailed);

    FileWriter writer;
    writer.Open(dir.file("out"));
    FileFaults::failCall(1);
    EXPECT_EQ(streamErrorCode([&] { writer.Write("x", 1); }), DataStream::WriteFailed);
    FileFaults::failCall(1);
    EXPECT_EQ(streamErrorCode([&] { writer.Open(dir.file("other")); }), DataStream::OpenFailed);
    // Keeps a fault armed here from reaching a later test.
    FileFaults::reset();
}
