/*
 * Rewrites words with a bracketed reading in one pass, as the word, its reading or both, and
 * copies the rest as it stands. `copied` marks how far the input has been dealt with, and a base
 * never reaches back past it.
 */
#include "interop/Furigana.h"

namespace sumire {

std::string Furigana::render(std::string_view html, Form form)
{
    std::string out;
    // Where the text not yet copied starts.
    std::size_t copied = 0;
    std::size_t pos = 0;
    while ((pos = html.find('[', pos)) != std::string_view::npos) {
        // A reading stays on one line: a line break before the "]" leaves the bracket as text.
        const std::size_t close = html.find_first_of("]\n", pos + 1);
        if (close == std::string_view::npos) {
            break;
        }
        const std::string_view reading = html.substr(pos + 1, close - pos - 1);
        std::size_t base = pos;
        while (base > copied && html[base - 1] != ' ' && html[base - 1] != '>') {
            --base;
        }
        if (html[close] != ']' || reading.empty() || reading.substr(0, 6) == "sound:" || base == pos) {
            pos = close;
            continue;
        }
        // In "日本 語[ご]" the space before 語 is left out, so Form::Reading gives "日本ご".
        const std::size_t start = base > copied && html[base - 1] == ' ' ? base - 1 : base;
        out += html.substr(copied, start - copied);
        const std::string_view kanji = html.substr(base, pos - base);
        switch (form) {
        case Form::Both:
            out += std::string(kanji) + "[" + std::string(reading) + "]";
            break;
        case Form::Reading:
            out += reading;
            break;
        case Form::Base:
            out += kanji;
            break;
        }
        copied = close + 1;
        pos = copied;
    }
    out += html.substr(copied);
    return out;
}

} // namespace sumire
