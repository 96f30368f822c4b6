#pragma once

#include <string>
#include <string_view>

namespace sumire::cli {

// The text of a file to import, brought into the book's form: cp932 with CR LF line breaks. The file may
// be UTF-8 (with or without a byte-order mark) or cp932: valid UTF-8 is taken as UTF-8, anything else
// must be cp932.
class ImportText {
public:
    // `name` is the file's name for messages. Raises a ToolError naming the line of the first character
    // that cannot go into a book.
    static std::string decode(std::string_view bytes, const std::string& name);
};

} // namespace sumire::cli
