#pragma once

#include <cstddef>
#include <string_view>

namespace sumire::cli {

// What a URL must be before it goes into a book. It is stored trimmed of white space at its ends, so only
// what remains counts.
//
// A stored URL is read back into 256 bytes with its terminator, so a longer one would make the whole
// question unreadable; the editor allows 250 bytes, and so does the tool. A control character inside (a
// line break, a tab, NUL) would break the text export, where a URL stands on a line of its own.
class UrlCheck {
public:
    static constexpr std::size_t kMaxBytes = 250;

    // Raises a ToolError when the cp932 `url` is too long or holds a control character, naming it.
    static void check(std::string_view url);
    // Whether the program will open `url`: http, https, or no scheme at all.
    static bool opens(std::string_view url);
};

} // namespace sumire::cli
