/*
 * Decodes byte strings through TextDecoder and compares the cp932 text, the encoding found, and
 * the line and kind of a fault. The tests go in two ways: decode takes a whole string at once,
 * while a decoder built on a read callback is drained with next, line by line. The callbacks hand
 * out slices of a string and return 0 at its end, which lets the tests put the cuts between reads
 * inside characters and line ends. utf16 makes input for the UTF-16 cases, and errorOf turns a
 * thrown error into a value.
 */
#include "import/TextDecoder.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace sumire {
namespace {

using Encoding = TextDecoder::Encoding;

// Starts with the byte order mark and writes each unit byte by byte, so the result does not depend
// on the machine's own byte order. 'a' becomes 61 00 in little endian and 00 61 in big endian.
// Units are not checked for pairing, which is what lets a case hold a lone surrogate.
std::string utf16(const std::u16string& text, bool bigEndian)
{
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

TextDecoder::Error errorOf(std::string_view bytes, Encoding encoding = Encoding::Detect)
{
    try {
        TextDecoder::decode(bytes, encoding);
    } catch (const TextDecoder::Error& error) {
        return error;
    }
    ADD_FAILURE() << "no error";
    return TextDecoder::Error(TextDecoder::Code::Count);
}

TEST(TextDecoderTest, DetectsEachEncodingAndKeepsTheLineEnds)
{
    // りんご<TAB>apple, then 〜 (which maps to 0x8160) on a line ended by CR only.
    const std::string expected = "\x82\xE8\x82\xF1\x82\xB2\tapple\r\n\x81\x60\r";
    // The four Unicode rows spell the text that expected holds in cp932, and the cp932 row is
    // expected itself, so decoding must hand it through unchanged.
    const std::tuple<std::string, std::string, Encoding> cases[] = {
        {"UTF-8 with mark", "\xEF\xBB\xBFりんご\tapple\r\n〜\r", Encoding::Utf8},
        {"UTF-8", "りんご\tapple\r\n〜\r", Encoding::Utf8},
        {"UTF-16 LE", utf16(u"りんご\tapple\r\n〜\r", false), Encoding::Utf16},
        {"UTF-16 BE", utf16(u"りんご\tapple\r\n〜\r", true), Encoding::Utf16},
        {"cp932", expected, Encoding::Cp932},
    };
    for (const auto& [name, bytes, encoding] : cases) {
        const TextDecoder::Result result = TextDecoder::decode(bytes);
        EXPECT_EQ(result.cp932, expected) << name;
        EXPECT_EQ(result.encoding, encoding) << name;
    }
}

TEST(TextDecoderTest, NamesTheLineOfTheFirstFault)
{
    const std::tuple<std::string, Encoding, TextDecoder::Code, std::size_t> cases[] = {
        {"a\nb\r\n𠮷\n", Encoding::Detect, TextDecoder::Unencodable, 3},
        {"a\rb\r\x82\xE8\xFF\n", Encoding::Detect, TextDecoder::NeitherUtf8NorCp932, 3},
        {std::string("a\nb\0c\n", 6), Encoding::Detect, TextDecoder::HasNul, 2},
        {std::string("a\0\n\0", 4), Encoding::Detect, TextDecoder::HasNul, 1},
        {"a\n\xE3\x81\x82\n\x82\xA0\n", Encoding::Detect, TextDecoder::NotUtf8, 3},
        {"a\n\x82\xE8\n", Encoding::Utf8, TextDecoder::NotUtf8, 2},
        {"a\nりんご\n", Encoding::Cp932, TextDecoder::NotCp932, 2},
        {utf16(u"a\nb\xD800", false), Encoding::Detect, TextDecoder::NotUtf16, 2},
        {utf16(u"a\r\nb", true) + "x", Encoding::Detect, TextDecoder::NotUtf16, 2},
        {utf16(u"a\n𠮷", false), Encoding::Detect, TextDecoder::Unencodable, 2},
        {"a\n\xA4\xA2\n\xFF\xFF\n", Encoding::EucJp, TextDecoder::NotEucJp, 3},
    };
    for (const auto& [bytes, encoding, code, line] : cases) {
        const TextDecoder::Error error = errorOf(bytes, encoding);
        EXPECT_EQ(error.kind(), code) << bytes;
        EXPECT_EQ(error.cause.line, line) << bytes;
    }
    // 吉 and と go into cp932; the error names the one character that does not, by its text and by
    // its code point.
    const TextDecoder::Error unencodable = errorOf("x\n吉と𠮷");
    EXPECT_EQ(unencodable.cause.character, "𠮷");
    EXPECT_EQ(unencodable.cause.codePoint, U'\U00020BB7');
}

// Lines, line ends, UTF-16 units and surrogate pairs cut by the reads come out whole.
TEST(TextDecoderTest, ReadsTheSameWhateverTheSizeOfTheReads)
{
    // 😀 is no cp932 character: its line holds '?' in its place.
    const std::tuple<std::string, Encoding, std::string> cases[] = {
        {"\xEF\xBB\xBFりんご\tapple\r\n〜\r\r\nx", Encoding::Detect,
         "\x82\xE8\x82\xF1\x82\xB2\tapple\r\n\x81\x60\r\r\nx"},
        {utf16(u"りんご\t\U0001F600\r\n〜\rx", false), Encoding::Detect, "\x82\xE8\x82\xF1\x82\xB2\t?\r\n\x81\x60\rx"},
        {utf16(u"a\r\nb", true), Encoding::Detect, "a\r\nb"},
        {"\x82\xE8\r\n\x81\x60\r", Encoding::Detect, "\x82\xE8\r\n\x81\x60\r"},
        {"\xA4\xEA\xA4\xF3\r\nx", Encoding::EucJp, "\x82\xE8\x82\xF1\r\nx"},
    };
    for (const auto& [bytes, encoding, expected] : cases) {
        std::size_t offset = 0;
        // One byte a call puts a cut between any two bytes, so the CR and LF of one line end
        // arrive apart, as do the halves of a character. Returning 0 tells the decoder that the
        // input is over.
        TextDecoder decoder(
            [&](char* buffer, std::size_t) {
                if (offset == bytes.size()) {
                    return std::size_t{0};
                }
                *buffer = bytes[offset++];
                return std::size_t{1};
            },
            encoding);
        std::string whole;
        std::size_t lines = 0;
        TextDecoder::Line line;
        while (decoder.next(line)) {
            // A line carries its own line end, so joining the lines gives back the whole text.
            whole += line.cp932;
            EXPECT_EQ(line.number, ++lines);
        }
        EXPECT_EQ(whole, expected);
    }
}

// A line past the longest that is read comes as its end alone, marked, and the lines after it keep their
// numbers, whatever ends them and wherever the reads cut them.
TEST(TextDecoderTest, PassesOverALineTooLongToBeRead)
{
    const std::size_t longest = TextDecoder::kMaxLineBytes;
    const std::string over(longest + 1, 'x');
    // The bytes, how the long line ends (the last one of the file ending with it), and the encoding.
    const std::tuple<std::string, std::string, Encoding> cases[] = {
        {"a\n" + over + "\nb\n", "\n", Encoding::Detect},
        {"a\r\n" + over + "\r\nb\r\n", "\r\n", Encoding::Detect},
        {"a\r" + over + "\rb\r", "\r", Encoding::Detect},
        {"a\n" + std::string(3 * longest, '\x82') + "\nb\n", "\n", Encoding::Cp932},
        {"a\n" + over, "", Encoding::Utf8},
    };
    for (const auto& [bytes, end, encoding] : cases) {
        SCOPED_TRACE(end.size());
        // Two read sizes put the cuts at different places in the long line and around its end.
        for (const std::size_t readSize : {std::size_t{1000}, std::size_t{65536}}) {
            std::size_t offset = 0;
            TextDecoder decoder(
                [&](char* buffer, std::size_t size) {
                    const std::size_t count = std::min({size, readSize, bytes.size() - offset});
                    std::copy_n(bytes.data() + offset, count, buffer);
                    offset += count;
                    return count;
                },
                encoding);
            TextDecoder::Line line;
            ASSERT_TRUE(decoder.next(line));
            // An empty end belongs to the row whose long line closes the file; its first line
            // still ends in "\n".
            EXPECT_EQ(line.cp932, end.empty() ? "a\n" : "a" + end);
            EXPECT_FALSE(line.tooLong);
            ASSERT_TRUE(decoder.next(line));
            EXPECT_TRUE(line.tooLong);
            EXPECT_EQ(line.cp932, end);
            EXPECT_EQ(line.number, 2u);
            // That same row has no third line, so next may return false here.
            if (decoder.next(line)) {
                EXPECT_EQ(line.cp932, "b" + end);
                EXPECT_EQ(line.number, 3u);
                EXPECT_FALSE(line.tooLong);
            }
        }
    }
    // The longest line that is read is read.
    TextDecoder::Line line;
    // Exactly kMaxLineBytes long and without a line end, one byte shorter than over.
    const std::string longestLine(longest, 'x');
    std::size_t offset = 0;
    TextDecoder decoder([&](char* buffer, std::size_t size) {
        const std::size_t count = std::min(size, longestLine.size() - offset);
        std::copy_n(longestLine.data() + offset, count, buffer);
        offset += count;
        return count;
    });
    ASSERT_TRUE(decoder.next(line));
    EXPECT_FALSE(line.tooLong);
    EXPECT_EQ(line.cp932.size(), longest);
}

TEST(TextDecoderTest, SuspectsEucJpTakenForCp932AndReadsItWhenAsked)
{
    // "りんご\tりんごの実\n" in EUC-JP, which detection takes for cp932.
    const std::string eucJp = "\xA4\xEA\xA4\xF3\xA4\xB4\t\xA4\xEA\xA4\xF3\xA4\xB4\xA4\xCE\xBC\xC2\n";
    // The suspicion does not change what detection reports: the encoding is still cp932, and
    // looksLikeEucJp, given the cp932 result, raises the doubt separately.
    const TextDecoder::Result detected = TextDecoder::decode(eucJp);
    EXPECT_EQ(detected.encoding, Encoding::Cp932);
    EXPECT_TRUE(TextDecoder::looksLikeEucJp(detected.cp932));

    const TextDecoder::Result chosen = TextDecoder::decode(eucJp, Encoding::EucJp);
    EXPECT_EQ(chosen.cp932, "\x82\xE8\x82\xF1\x82\xB2\t\x82\xE8\x82\xF1\x82\xB2\x82\xCC\x8E\xC0\n");
    EXPECT_FALSE(TextDecoder::looksLikeEucJp(chosen.cp932));

    // Ordinary cp932 with a few half-width katakana is not suspected.
    EXPECT_FALSE(TextDecoder::looksLikeEucJp("\x82\xE8\x82\xF1\x82\xB2\t\xB1\xB2\xB3\n\x8C\xA2\tdog\n"));
}

TEST(TextDecoderTest, KnowsTheEncodingsByName)
{
    // Names are taken in upper, mixed and lower case. An unknown one gives no encoding at all
    // instead of falling back to Detect.
    EXPECT_EQ(TextDecoder::encodingFromName("UTF-8"), Encoding::Utf8);
    EXPECT_EQ(TextDecoder::encodingFromName("Shift_JIS"), Encoding::Cp932);
    EXPECT_EQ(TextDecoder::encodingFromName("euc-jp"), Encoding::EucJp);
    EXPECT_EQ(TextDecoder::encodingFromName("utf-16"), Encoding::Utf16);
    EXPECT_EQ(TextDecoder::encodingFromName("latin1"), std::nullopt);
}

} // namespace
} // namespace sumire
