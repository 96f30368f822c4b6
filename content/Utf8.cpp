/*
 * Converts between UTF-8 bytes and code points one sequence at a time. Validation, counting and
 * truncation walk their input through decode, which gives 0 for a malformed sequence. Validation
 * fails there, while the other two step over a single byte and count it as a character, so they
 * reach the end of any input.
 */
#include "content/Utf8.h"

namespace sumire {

bool Utf8::isValid(std::string_view bytes)
{
    char32_t codePoint = 0;
    for (std::size_t pos = 0; pos < bytes.size();) {
        const std::size_t length = decode(bytes, pos, codePoint);
        if (length == 0) {
            return false;
        }
        pos += length;
    }
    return true;
}

std::size_t Utf8::characterCount(std::string_view utf8)
{
    std::size_t count = 0;
    char32_t codePoint = 0;
    for (std::size_t pos = 0; pos < utf8.size(); ++count) {
        const std::size_t length = decode(utf8, pos, codePoint);
        // The bytes 41 FF 42 count as three: FF starts no sequence, so it is stepped over alone.
        pos += length == 0 ? 1 : length;
    }
    return count;
}

// The result is a view into the caller's bytes and lives no longer than they do. A `count` beyond
// the end gives the whole text.
std::string_view Utf8::firstCharacters(std::string_view utf8, std::size_t count)
{
    std::size_t pos = 0;
    char32_t codePoint = 0;
    for (; pos < utf8.size() && count > 0; --count) {
        const std::size_t length = decode(utf8, pos, codePoint);
        pos += length == 0 ? 1 : length;
    }
    return utf8.substr(0, pos);
}

// `pos` must lie within `bytes`, as the first byte is read unchecked. After a result of 0,
// `codePoint` may hold a half-built value. Example: E3 81 82 gives 0x03, then 0xC1, then 0x3042,
// with length 3.
std::size_t Utf8::decode(std::string_view bytes, std::size_t pos, char32_t& codePoint)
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
        // 80 to BF only continue a sequence, C0 and C1 could only start overlong forms, and F5
        // upwards would pass U+10FFFF.
        return 0;
    }
    if (pos + length > bytes.size()) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char next = byteAt(pos + i);
        if ((next & 0xC0) != 0x80) {
            return 0;
        }
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    if (codePoint < minimum || (codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint > 0x10FFFF) {
        return 0;
    }
    return length;
}

// `c` is not checked: a surrogate such as 0xD800 would be written as ED A0 80, which decode
// rejects.
void Utf8::append(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace sumire
