#pragma once

#include "import/TextDecoder.h"

#include <string>
#include <string_view>

namespace sumire::cli {

// The text of a file to import, brought into the book's code page by the core's TextDecoder, with the
// tool's messages: a failure names the file and the line.
class ImportText {
public:
    // `name` is the file's name for messages. Raises a ToolError naming the line of the first character
    // that cannot go into a book.
    static TextDecoder::Result decode(std::string_view bytes, const std::string& name,
                                      TextDecoder::Encoding encoding = TextDecoder::Encoding::Detect);
};

} // namespace sumire::cli
