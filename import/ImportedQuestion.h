#pragma once

#include <cstddef>
#include <string>

namespace sumire {

// One side of a question read from an import file. Texts and the URL are cp932 with CR LF line breaks;
// an empty string means the side has no such content. The paths name side files found beside the file.
struct ImportedSide {
    std::string text;
    std::string url;
    std::string imagePath;
    std::string soundPath;
};

struct ImportedQuestion {
    ImportedSide question;
    ImportedSide answer;
    // Where the question starts in its file, for messages.
    std::size_t line = 0;
};

} // namespace sumire
