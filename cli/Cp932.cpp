/*
 * Converts between UTF-8 and cp932 through iconv and answers questions about text in either
 * encoding. The two directions treat bad input differently: fromUtf8 refuses it with an error that
 * shows the character, while toUtf8 puts a replacement character in its place and goes on. Both
 * build on Converter::convert, which tells by the number of bytes consumed where it had to stop.
 * The UTF-8 functions use decodeUtf8 instead, which returns 0 for a malformed sequence.
 */
#include "cli/Cp932.h"

#include "cli/ToolError.h"

#include <cerrno>
#include <cstdio>
#include <iconv.h>

namespace sumire::cli {

namespace {

// U+FFFD in UTF-8.
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// One conversion direction of glibc's iconv, which knows cp932 as "CP932" (0x8160 is U+FF5E there).
class Converter {
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from))
    {
        if (m_cd == reinterpret_cast<iconv_t>(-1)) {
            // Throwing from the constructor means the destructor does not run, so iconv_close is
            // not called with the invalid handle.
            throw ToolError{"文字コードの変換を準備できません。"};
        }
    }
    ~Converter() { iconv_close(m_cd); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts as much of `in` as it can, appending to `out`, and returns the number of input bytes
    // consumed; stops early at a byte sequence it cannot convert.
    std::size_t convert(std::string_view in, std::string& out)
    {
        // iconv takes a pointer to non-const characters but does not change the input.
        char* inPtr = const_cast<char*>(in.data());
        std::size_t inLeft = in.size();
        while (inLeft > 0) {
            char buffer[4096];
            char* outPtr = buffer;
            std::size_t outLeft = sizeof buffer;
            const std::size_t result = iconv(m_cd, &inPtr, &inLeft, &outPtr, &outLeft);
            // Appended before the error is looked at, so the characters converted ahead of a bad
            // one are kept.
            out.append(buffer, outPtr);
            // E2BIG only means that the buffer is full, and the next round goes on from where
            // inPtr now stands. Other errors mean an invalid, unconvertible or incomplete
            // sequence.
            if (result == static_cast<std::size_t>(-1) && errno != E2BIG) {
                break;
            }
        }
        return in.size() - inLeft;
    }

private:
    iconv_t m_cd;
};

std::string codePointName(char32_t codePoint)
{
    char name[16];
    // Eight hexadecimal digits at most, so "U+" and the terminating zero fit well within 16 bytes.
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(codePoint));
    return name;
}

} // namespace

std::string Cp932::fromUtf8(std::string_view utf8)
{
    // Checked first, so that a later stop points to a character cp932 lacks and decodeUtf8 can
    // decode it for the message.
    if (!isUtf8(utf8)) {
        throw ToolError{"UTF-8 として正しくないバイト列があります。"};
    }
    Converter converter("CP932", "UTF-8");
    std::string out;
    const std::size_t done = converter.convert(utf8, out);
    if (done < utf8.size()) {
        char32_t codePoint = 0;
        const std::size_t length = decodeUtf8(utf8, done, codePoint);
        throw ToolError{"「" + std::string(utf8.substr(done, length)) + "」(" + codePointName(codePoint) +
                        ") は問題集の文字コード (cp932) で表せない文字です。"};
    }
    return out;
}

std::string Cp932::toUtf8(std::string_view cp932)
{
    Converter converter("UTF-8", "CP932");
    std::string out;
    while (!cp932.empty()) {
        const std::size_t done = converter.convert(cp932, out);
        // A lone lead byte at the end shows the loop: for "A\x82" one byte is consumed, the 0x82
        // becomes U+FFFD and the input is empty. Dropping a byte after every stop guarantees that
        // the loop ends.
        cp932.remove_prefix(done);
        if (!cp932.empty()) {
            out += kReplacement;
            cp932.remove_prefix(1);
        }
    }
    return out;
}

bool Cp932::isUtf8(std::string_view bytes)
{
    char32_t codePoint = 0;
    for (std::size_t pos = 0; pos < bytes.size();) {
        const std::size_t length = decodeUtf8(bytes, pos, codePoint);
        if (length == 0) {
            return false;
        }
        pos += length;
    }
    return true;
}

bool Cp932::isCp932(std::string_view bytes)
{
    Converter converter("UTF-8", "CP932");
    std::string ignored;
    // An incomplete character at the end is not consumed, so it makes the answer false. Empty
    // input counts as valid.
    return converter.convert(bytes, ignored) == bytes.size();
}

bool Cp932::isLeadByte(unsigned char byte)
{
    // The gap from 0xA0 to 0xDF holds the single-byte half-width katakana.
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

std::size_t Cp932::characterCount(std::string_view utf8)
{
    std::size_t count = 0;
    char32_t codePoint = 0;
    for (std::size_t pos = 0; pos < utf8.size(); ++count) {
        const std::size_t length = decodeUtf8(utf8, pos, codePoint);
        // A malformed byte counts as one character, which also keeps the loop moving.
        pos += length == 0 ? 1 : length;
    }
    return count;
}

std::string_view Cp932::firstCharacters(std::string_view utf8, std::size_t count)
{
    std::size_t pos = 0;
    char32_t codePoint = 0;
    for (; pos < utf8.size() && count > 0; --count) {
        const std::size_t length = decodeUtf8(utf8, pos, codePoint);
        pos += length == 0 ? 1 : length;
    }
    // Cuts only between characters: the first 1 of "あい" is 3 bytes. The result is a view into
    // `utf8` and must not outlive its storage.
    return utf8.substr(0, pos);
}

// Returns the length of the sequence at `pos`, or 0 when it is malformed; `codePoint` is
// meaningful only for a nonzero length. `pos` must lie inside `bytes`.
std::size_t Cp932::decodeUtf8(std::string_view bytes, std::size_t pos, char32_t& codePoint)
{
    const auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char first = byteAt(pos);
    std::size_t length = 0;
    char32_t minimum = 0;
    if (first < 0x80) {
        codePoint = first;
        return 1;
    } else if (first >= 0xC2 && first <= 0xDF) {
        length = 2, minimum = 0x80, codePoint = first & 0x1F;
    } else if (first >= 0xE0 && first <= 0xEF) {
        length = 3, minimum = 0x800, codePoint = first & 0x0F;
    } else if (first >= 0xF0 && first <= 0xF4) {
        length = 4, minimum = 0x10000, codePoint = first & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the input is malformed, and the loop below must not read
    // past it.
    if (pos + length > bytes.size()) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char next = byteAt(pos + i);
        if ((next & 0xC0) != 0x80) {
            return 0;
        }
        // Each following byte adds six bits: E3 81 82 starts with 3, becomes 3 * 64 + 1 = 193,
        // then 193 * 64 + 2 = 12354, which is U+3042.
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    if (codePoint < minimum || (codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint > 0x10FFFF) {
        return 0;
    }
    return length;
}

} // namespace sumire::cli
