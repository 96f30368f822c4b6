#pragma once

#include <string>
#include <string_view>

namespace sumire {

// Letters A-Z and a-z turned, every other byte left as it is.
char toAsciiLower(char c);
std::string toAsciiLower(std::string text);
std::string toAsciiUpper(std::string text);
// Compares letters A-Z without regard to case and every other byte as it is, whatever the locale:
// extensions and URL schemes are ASCII, and Shift-JIS bytes must never be folded.
bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b);
bool endsWithIgnoringAsciiCase(std::string_view text, std::string_view suffix);
// Orders as if A-Z were a-z; texts that differ in case only keep their byte order behind that.
bool lessIgnoringAsciiCase(std::string_view a, std::string_view b);

} // namespace sumire
