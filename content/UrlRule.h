#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace sumire {

// What a URL must be before it goes into a book. It is stored trimmed of white space at its ends, so only
// what remains counts.
//
// A stored URL is read back into 256 bytes with its terminator, so a longer one would make the whole
// question unreadable; the editor allows 250 bytes. A control character inside (a line break, a tab, NUL)
// would break the text export, where a URL stands on a line of its own.
class UrlRule {
public:
    static constexpr std::size_t kMaxBytes = 250;

    enum class Fault { None, TooLong, ControlCharacter };
    struct Verdict {
        Fault fault = Fault::None;
        // The length as it would be stored, and for ControlCharacter the first such byte.
        std::size_t length = 0;
        unsigned char control = 0;
    };

    // The verdict on the cp932 `url`.
    static Verdict check(std::string_view url);
    // Whether the program will open `url`: http, https, or no scheme at all.
    static bool opens(std::string_view url);
    // The cp932 `url` as it is stored: without white space at its ends.
    static std::string_view stored(std::string_view url);
    // What the user is told before a URL that the program will not open is saved (a javascript: URL, a file
    // path), in UTF-8; nothing for one it opens or an empty one.
    static std::optional<std::string> notOpenedWarning(std::string_view url);
};

} // namespace sumire
