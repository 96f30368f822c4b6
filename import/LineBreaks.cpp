/*
 * Converts between line-break styles and measures a first line, each in a single pass over the
 * bytes.
 */
#include "import/LineBreaks.h"

namespace sumire {

std::string LineBreaks::toCrLf(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            out += "\r\n";
            // The LF of a CR LF is skipped, or the pair would become two breaks.
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string LineBreaks::toLf(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Drops only the CR; the LF is copied on the next round, so CR CR LF becomes CR LF.
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
            out += text[i];
        }
    }
    return out;
}

std::size_t LineBreaks::firstLineLength(std::string_view text)
{
    const std::size_t end = text.find_first_of("\r\n");
    if (end == std::string_view::npos) {
        return text.size();
    }
    // For "ab", CR LF, "cd" this gives 4.
    return text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? end + 2 : end + 1;
}

} // namespace sumire
