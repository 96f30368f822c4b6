#pragma once

#include <string>
#include <string_view>

namespace sumire::cli {

// Texts from the command line into the book's code page, with the tool's message for what cannot go there.
class Encoding {
public:
    // The cp932 form of `utf8`. Raises a ToolError naming the first character cp932 cannot hold, or saying
    // that the text is not UTF-8.
    static std::string toCp932(std::string_view utf8);
};

} // namespace sumire::cli
