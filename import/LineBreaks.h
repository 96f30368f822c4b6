#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sumire {

// The book keeps line breaks as the editor delivers them, CR LF; the command line and the output use LF.
class LineBreaks {
public:
    // Every line break, LF, CR LF or a lone CR, becomes CR LF.
    static std::string toCrLf(std::string_view text);
    // Every CR LF becomes LF; a lone CR stays.
    static std::string toLf(std::string_view text);
    // The length of the first line of `text`, its end included: LF, CR LF and a lone CR each end a line.
    static std::size_t firstLineLength(std::string_view text);
};

} // namespace sumire
