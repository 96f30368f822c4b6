#pragma once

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
};

} // namespace sumire
