#pragma once

#include <string_view>

namespace sumire {

// Compares letters A-Z without regard to case and every other byte as it is, whatever the locale:
// extensions and URL schemes are ASCII, and Shift-JIS bytes must never be folded.
bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b);

} // namespace sumire
