#pragma once

#include <string>
#include <string_view>

namespace sumire {

// Anki's reading notation, ` 漢字[かんじ]`: the text before the brackets, back to a space or a tag, is the base,
// and the space before it only marks where the base starts. `[sound:…]` is no reading.
class Furigana {
public:
    enum class Form {
        // "漢字[かんじ]", the space dropped
        Both,
        // "かんじ"
        Reading,
        // "漢字"
        Base,
    };

    static std::string render(std::string_view html, Form form);
};

} // namespace sumire
