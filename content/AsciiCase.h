#pragma once

#include <string_view>

namespace sumire {

// Compares letters A-Z without regard to case and every other byte as it is, whatever the locale:
// extensions and URL schemes are ASCII, and Shift-JIS bytes must never be folded.
bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b);
// Orders as if A-Z were a-z; texts that differ in case only keep their byte order behind that.
bool lessIgnoringAsciiCase(std::string_view a, std::string_view b);

} // namespace sumire
