#include "import/TextDecoder.h"
#include "import/WordList.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// A word list as a teacher hands it over: decoded in each encoding, then read as CSV and as TSV.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace sumire;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const auto encoding : {TextDecoder::Encoding::Detect, TextDecoder::Encoding::Utf16,
                                TextDecoder::Encoding::EucJp}) {
        try {
            const TextDecoder::Result decoded = TextDecoder::decode(bytes, encoding);
            for (const auto separator : {WordList::Separator::Detect, WordList::Separator::Comma}) {
                try {
                    WordList::parse(decoded.cp932, separator);
                } catch (const WordList::Error&) {
                }
            }
        } catch (const TextDecoder::Error&) {
        }
    }
    return 0;
}
