#include "interop/CardTemplate.h"
#include "interop/Cp932Fold.h"
#include "interop/HtmlText.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// A card template and two fields, split at the first two zero bytes, rendered on both sides as a cloze card and
// as a plain one, then made plain text and brought into cp932, as each card of a deck is.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace sumire;
    std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t first = input.find('\0');
    const std::string_view format = input.substr(0, first);
    input = first == std::string_view::npos ? std::string_view() : input.substr(first + 1);
    const std::size_t second = input.find('\0');
    const CardTemplate::Fields fields = {
        {"Front", std::string(input.substr(0, second))},
        {"Back", second == std::string_view::npos ? std::string() : std::string(input.substr(second + 1))},
    };
    static Cp932Fold fold;
    std::vector<Cp932Fold::Change> changes;
    for (const CardTemplate::Side side : {CardTemplate::Side::Question, CardTemplate::Side::Answer}) {
        for (const int cloze : {0, 1}) {
            const std::string html = CardTemplate::render(format, {fields, side, cloze});
            fold.fold(HtmlText::plain(html), changes);
        }
    }
    return 0;
}
