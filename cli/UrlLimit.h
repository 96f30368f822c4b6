#pragma once

#include <cstddef>
#include <string_view>

namespace sumire::cli {

// A stored URL is read back into 256 bytes with its terminator, so a longer one would make the whole
// question unreadable; the editor allows 250 bytes, and so does the tool.
class UrlLimit {
public:
    static constexpr std::size_t kMaxBytes = 250;

    // Raises a ToolError when the cp932 `url`, trimmed of white space as it will be stored, is too long.
    static void check(std::string_view url);
};

} // namespace sumire::cli
