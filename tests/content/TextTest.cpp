/*
 * Checks that a Text survives being written and read back, and that its stored form matches what
 * zlib itself produces. An item is a little-endian size word and data: zero means that raw bytes
 * follow, another value is the size the zlib stream inflates to. stored() and restored() make the
 * round trip, while oneShotItem() works out the expected item without using Text. The memory tests
 * put an AllocationProbe around a call and look at the largest block it took.
 */
#include "content/Text.h"
#include "AllocationProbe.h"
#include "StoredItem.h"
#include "storage/MemoryWriter.h"
#include "support/Noise.h"

#include <gtest/gtest.h>
#include <zlib.h>

using namespace sumire;
using namespace sumire::test;

namespace {

Bytes stored(const Text& text)
{
    return storedBytes([&](DataWriter& writer) { text.Write(writer); });
}

Text restored(const Bytes& item)
{
    StoredItem stored(item);
    Text text;
    text.Read(stored.reader());
    return text;
}

// Compresses exactly the characters given and adds no terminator; a caller that wants one in the
// stream appends it first.
Bytes zlibStream(const std::string& text)
{
    // compressBound gives the worst case, so the buffer suffices. compress then sets `size` to the
    // real length, to which the buffer is cut.
    uLongf size = compressBound(text.size());
    Bytes bytes(size);
    compress(bytes.data(), &size, reinterpret_cast<const Bytef*>(text.data()), text.size());
    bytes.resize(size);
    return bytes;
}

// What zlib's one-shot compress makes of `text` and its terminator in a buffer no larger than both: the
// compressed item, or the text as is when compression does not fit.
Bytes oneShotItem(const std::string& text)
{
    const std::size_t size = text.size() + 1;
    Bytes stream(size);
    uLongf streamSize = size;
    // The buffer is only as large as the input, so compress fails when its stream would be longer
    // than the text with its terminator. A stream of equal length still counts as compressed.
    if (compress(stream.data(), &streamSize, reinterpret_cast<const Bytef*>(text.c_str()), size) != Z_OK) {
        return littleEndian(0) + text + Bytes{0};
    }
    stream.resize(streamSize);
    return littleEndian(size) + stream;
}

// Shift-JIS lines with CR LF, as the question editor delivers them.
std::string longText()
{
    std::string text;
    for (int i = 0; i < 200; ++i) {
        // Each line has 12 bytes of Shift-JIS, a space, the number and CR LF. The 200 lines come
        // to 3490 bytes, or 3491 with the terminator.
        text += "\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x96\xe2\x91\xe8 " + std::to_string(i) + "\r\n";
    }
    return text;
}

} // namespace

TEST(TextTest, SetCopiesTheTerminatorAndEqualityComparesEveryByte)
{
    // A text never set has size 0, while one set to an empty string has size 1 for its terminator,
    // so the two are not equal. Set(nullptr) leads back to the first state, as Clear does.
    Text empty;
    Text blank;
    blank.Set("");
    EXPECT_EQ(blank.size(), 1u);
    EXPECT_TRUE(blank.hasText());
    EXPECT_FALSE(empty.IsEqual(blank));
    EXPECT_TRUE(empty.IsEqual(Text()));
    EXPECT_STREQ(empty.text(), "");

    Text a;
    a.Set("abc");
    Text b;
    b.Set("abd");
    EXPECT_EQ(a.size(), 4u);
    EXPECT_FALSE(a.IsEqual(b));
    Text copy = a;
    EXPECT_TRUE(copy.IsEqual(a));
    EXPECT_STREQ(copy.text(), "abc");

    a.Set(nullptr);
    EXPECT_FALSE(a.hasText());
    b.Clear();
    EXPECT_EQ(b.size(), 0u);
    EXPECT_TRUE(a.IsEqual(b));
}

TEST(TextTest, OneCharacterIsStoredRaw)
{
    Text text;
    text.Set("a");
    const Bytes item = stored(text);
    // The header and checksum of a zlib stream alone take six bytes, more than the two to be
    // stored, so the text stays raw.
    EXPECT_EQ(item, littleEndian(0) + Bytes({'a', 0}));
    EXPECT_TRUE(restored(item).IsEqual(text));
}

TEST(TextTest, LongTextIsCompressedAndRestoredByteForByte)
{
    const std::string source = longText();
    Text text;
    text.Set(source.c_str());
    const Bytes item = stored(text);

    ASSERT_LT(item.size(), source.size());
    // The size word counts the terminator.
    EXPECT_EQ((Bytes(item.begin(), item.begin() + 4)), littleEndian(source.size() + 1));
    // Inflating with zlib directly keeps a mistake shared by Write and Read from going unnoticed.
    Bytes inflated(source.size() + 1);
    uLongf inflatedSize = inflated.size();
    ASSERT_EQ(uncompress(inflated.data(), &inflatedSize, item.data() + 4, item.size() - 4), Z_OK);
    EXPECT_EQ(inflatedSize, source.size() + 1);

    const Text back = restored(item);
    EXPECT_TRUE(back.IsEqual(text));
    EXPECT_EQ(back.size(), source.size() + 1);
    EXPECT_EQ(back.text(), source);
}

// One deflate state serves text after text; whatever came before, each item is what compress makes of it.
TEST(TextTest, EveryTextIsStoredAsZlibsOneShotCompressStoresIt)
{
    // The order matters because the deflate state is shared: short texts follow long ones, and the
    // last text is a prefix of the first, so leftovers of an earlier text would change the bytes.
    const std::string cases[] = {
        longText(),
        "",
        "a",
        "abcabcabcabcabcabcabcabcabcabc",
        noise(300),
        noise(300, 255),
        std::string(Text::kMaxSize - 1, 'x'),
        noise(Text::kMaxSize - 1, 255),
        longText().substr(0, 100),
    };
    for (const std::string& source : cases) {
        Text text;
        text.Set(source.c_str());
        const Bytes item = stored(text);
        EXPECT_EQ(item, oneShotItem(source)) << source.size();
        EXPECT_TRUE(restored(item).IsEqual(text)) << source.size();
    }
}

// After the first text of a thread, its deflate and inflate states are reused: a fresh deflate state takes
// blocks of 64 KiB, a fresh inflate state about 7 KiB.
TEST(TextTest, StoringAndRestoringAgainTakesNoMemoryBeyondTheItem)
{
    Text text;
    text.Set(longText().substr(0, 2000).c_str());
    const Bytes item = stored(text);
    // This first round creates the thread's deflate and inflate states before a probe starts
    // counting.
    restored(item);

    std::size_t largestStoring = 0;
    {
        AllocationProbe probe;
        EXPECT_EQ(stored(text), item);
        largestStoring = probe.largest();
    }
    // The memory writer's own buffer of 8 KiB is the largest block of all.
    EXPECT_LE(largestStoring, 8192u);

    // The item is copied before the probe begins, so only what Read allocates is measured.
    StoredItem stored(item);
    Text back;
    std::size_t largestRestoring = 0;
    {
        AllocationProbe probe;
        back.Read(stored.reader());
        largestRestoring = probe.largest();
    }
    EXPECT_TRUE(back.IsEqual(text));
    // The text has 2001 bytes with its terminator, and Read takes one block of 2002: the spare
    // byte holds a closing zero for data that has none.
    EXPECT_EQ(largestRestoring, std::size_t{text.size()} + 1);
}

TEST(TextTest, UncompressedItemOfFourBytesIsAnEmptyText)
{
    const Text text = restored(littleEndian(0));
    EXPECT_FALSE(text.hasText());
    EXPECT_EQ(text.size(), 0u);
}

TEST(TextTest, BrokenItemsRaiseTheirErrorAndLeaveTheTextEmpty)
{
    // The terminator is part of `source` here, so source.size() is already the right size word.
    const std::string source = longText() + '\0';
    const Bytes stream = zlibStream(source);
    Bytes damaged = stream;
    // The zlib header stays intact; the damage lies in the middle of the stream.
    damaged[stream.size() / 2] ^= 0x55;

    struct Case {
        const char* name;
        Bytes item;
        Text::Code code;
    };
    // Cutting 8 bytes removes the four-byte checksum and the end of the deflate data. The plain
    // text claims only 100 bytes for its ten, which the ratio limit allows, so it gets as far as
    // inflating.
    const Case cases[] = {
        {"shorter than the size word", {0, 0, 0}, Text::ReadFailed},
        {"compressed but nothing follows", littleEndian(10), Text::LoadFailed},
        {"damaged zlib data", littleEndian(source.size()) + damaged, Text::LoadFailed},
        {"cut zlib data", littleEndian(source.size()) + Bytes(stream.begin(), stream.end() - 8), Text::LoadFailed},
        {"inflates to less than its size", littleEndian(source.size() + 1) + stream, Text::LoadFailed},
        {"inflates to more than its size", littleEndian(source.size() - 1) + stream, Text::LoadFailed},
        {"not zlib at all", littleEndian(100) + std::string("plain text"), Text::LoadFailed},
    };
    const Bytes good = littleEndian(source.size()) + stream;
    for (const Case& c : cases) {
        StoredItem item(c.item);
        Text text;
        // The earlier text shows that a failed Read clears the object instead of keeping what it
        // held.
        text.Set("old");
        EXPECT_EQ(errorCode<Text::Error>([&] { text.Read(item.reader()); }), c.code) << c.name;
        EXPECT_FALSE(text.hasText()) << c.name;
        EXPECT_EQ(text.size(), 0u) << c.name;
        // A stream left half inflated does not spoil the next one.
        EXPECT_EQ(restored(good).text(), longText()) << c.name;
    }
}

TEST(TextTest, SizeBeyondWhatTheDataCouldInflateToIsRefusedBeforeAllocating)
{
    // Deflate cannot exceed a ratio of about 1032 to 1. A stream of 20 bytes, for instance, could
    // yield at most 20640, so a claim of 20641 is refused before a buffer of that size is taken.
    const Bytes stream = zlibStream(std::string(1000, 'x'));
    for (const std::uint32_t size : {std::uint32_t{0xFFFFFFFF}, std::uint32_t(stream.size() * 1032 + 1)}) {
        StoredItem item(littleEndian(size) + stream);
        Text text;
        AllocationProbe probe;
        EXPECT_EQ(errorCode<Text::Error>([&] { text.Read(item.reader()); }), Text::LoadFailed) << size;
        EXPECT_LT(probe.largest(), 4096u) << size;
    }
    // Data that could inflate that far, claiming one byte more than the longest text a book holds.
    const Bytes large = zlibStream(noise(4000));
    // The ratio limit must let this size pass, so that only the limit on the text size can refuse
    // it.
    ASSERT_GT(large.size() * 1032, std::size_t{Text::kMaxSize});
    StoredItem item(littleEndian(Text::kMaxSize + 1) + large);
    Text text;
    AllocationProbe probe;
    EXPECT_EQ(errorCode<Text::Error>([&] { text.Read(item.reader()); }), Text::LoadFailed);
    EXPECT_LT(probe.largest(), 64u * 1024);
}

TEST(TextTest, HighlyCompressibleTextWithinTheBoundRestores)
{
    // Long runs of one byte come close to deflate's best ratio.
    const std::string source(Text::kMaxSize - 1, ' ');
    Text text;
    text.Set(source.c_str());
    const Bytes item = stored(text);
    // The 4 bytes of the size word are left out of the ratio. A stricter ratio limit in Read could
    // refuse a valid text such as this one.
    ASSERT_GT(source.size() / (item.size() - 4), 900u);
    EXPECT_TRUE(restored(item).IsEqual(text));
}

TEST(TextTest, ItemWithoutTerminatorStaysASafeStringAndIsWrittenBackAsRead)
{
    const std::string body = "abc" + std::string(300, 'z');
    // Both items lack a terminator, one raw with 3 bytes and one compressed with 303.
    for (const Bytes& item : {littleEndian(0) + std::string("abc"), littleEndian(body.size()) + zlibStream(body)}) {
        const Text text = restored(item);
        // The closing zero lies just past size() and is not counted, so writing the text back does
        // not add it to the item.
        EXPECT_EQ(text.text()[text.size()], '\0');
        EXPECT_EQ(std::string(text.text()), std::string(text.text(), text.size()));
        EXPECT_EQ(stored(text), item);
    }
}

TEST(TextTest, StreamFailuresBecomeTextErrors)
{
    Text text;
    text.Set("abc");
    MemoryWriter closed;
    EXPECT_EQ(errorCode<Text::Error>([&] { text.Write(closed); }), Text::WriteFailed);
    EXPECT_STREQ(Text::Error(Text::WriteFailed).message, "データの出力に失敗しました。");
    // A failed Write leaves the text as it was, whereas the failed Read below empties it.
    EXPECT_TRUE(text.hasText());

    // Shorter than its length word: the stream runs out.
    StoredItem item(std::string("ab"));
    EXPECT_EQ(errorCode<Text::Error>([&] { text.Read(item.reader()); }), Text::ReadFailed);
    EXPECT_FALSE(text.hasText());
}
