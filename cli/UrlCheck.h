#pragma once

#include <string_view>

namespace sumire::cli {

// The core's UrlRule, with the tool's messages.
class UrlCheck {
public:
    // Raises a ToolError when the cp932 `url` is too long or holds a control character, naming it.
    static void check(std::string_view url);
};

} // namespace sumire::cli
