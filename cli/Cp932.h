#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace sumire::cli {

// The tool talks UTF-8 on its command line and in its output; the book keeps code page 932. This is the
// one place where texts cross between the two.
class Cp932 {
public:
    // The cp932 form of `utf8`. Raises a ToolError naming the first character cp932 cannot hold, or saying
    // that the text is not UTF-8.
    static std::string fromUtf8(std::string_view utf8);
    // The UTF-8 form of `cp932`, for showing. A byte that starts no cp932 character shows as U+FFFD.
    static std::string toUtf8(std::string_view cp932);

    static bool isUtf8(std::string_view bytes);
    // Every byte belongs to a cp932 character.
    static bool isCp932(std::string_view bytes);
    // The first byte of a two-byte character; the second byte may then look like any ASCII symbol.
    static bool isLeadByte(unsigned char byte);

    // The number of characters, or of bytes that start none, in `utf8`.
    static std::size_t characterCount(std::string_view utf8);
    // The first `count` characters of `utf8`.
    static std::string_view firstCharacters(std::string_view utf8, std::size_t count);

private:
    // The length of the well-formed UTF-8 sequence at `pos`, and its code point; 0 when there is none.
    static std::size_t decodeUtf8(std::string_view bytes, std::size_t pos, char32_t& codePoint);
};

} // namespace sumire::cli
