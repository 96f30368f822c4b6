#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sumire::cli {

// The tool talks UTF-8 on its command line and in its output; the book keeps code page 932, converted by the
// core's Cp932. These are the tool's own helpers around it.
class Utf8 {
public:
    // The cp932 form of `utf8`. Raises a ToolError naming the first character cp932 cannot hold, or saying
    // that the text is not UTF-8.
    static std::string toCp932(std::string_view utf8);

    static bool isUtf8(std::string_view bytes);
    // The number of characters, or of bytes that start none, in `utf8`.
    static std::size_t characterCount(std::string_view utf8);
    // The first `count` characters of `utf8`.
    static std::string_view firstCharacters(std::string_view utf8, std::size_t count);
    // The length of the well-formed UTF-8 sequence at `pos`, and its code point; 0 when there is none.
    static std::size_t decode(std::string_view bytes, std::size_t pos, char32_t& codePoint);
};

} // namespace sumire::cli
