#pragma once

#include <string>
#include <string_view>

namespace sumire {

// The text a reader sees in a card's HTML, through libxml2's HTML parser, which takes any input and bounds
// its nesting (the text before the bound is kept): `<br>` and the ends of blocks become line breaks, entities
// are decoded, tags, `<style>`, `<script>` and pictures are dropped, `<ruby>` keeps its reading in brackets.
// Runs of white space become one space, `&nbsp;` and the other Unicode spaces a plain space; lines are trimmed
// and blank lines at either end dropped. UTF-8 in and out; bytes that are not UTF-8 become U+FFFD.
class HtmlText {
public:
    struct Read {
        // Lines separated by "\n".
        std::string text;
        // The `src` of the first picture, as the HTML names it (entities decoded); empty when there is none.
        std::string firstPicture;
    };

    static Read read(std::string_view html);
    // Lines separated by "\n".
    static std::string plain(std::string_view html);
    // The same text on one line, line breaks as spaces.
    static std::string line(std::string_view html);
    // Plain text as HTML: &, <, > and " escaped, each line break (CR LF, LF or CR) a <br>.
    static std::string escaped(std::string_view text);
};

} // namespace sumire
