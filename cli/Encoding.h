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
    // "「𠮷」(U+20BB7)": a character and its value, as messages name it.
    static std::string characterName(const std::string& character, char32_t codePoint);
};

} // namespace sumire::cli
