#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sumire {

// Strict UTF-8, as the tool's command line, its output and many word lists carry it.
class Utf8 {
public:
    static bool isValid(std::string_view bytes);
    // The number of characters, or of bytes that start none, in `utf8`.
    static std::size_t characterCount(std::string_view utf8);
    // The first `count` characters of `utf8`.
    static std::string_view firstCharacters(std::string_view utf8, std::size_t count);
    // The length of the well-formed UTF-8 sequence at `pos`, and its code point; 0 when there is none.
    static std::size_t decode(std::string_view bytes, std::size_t pos, char32_t& codePoint);
    // Appends the UTF-8 form of the code point `c` to `out`.
    static void append(std::string& out, char32_t c);
};

} // namespace sumire
