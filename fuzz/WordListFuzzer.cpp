#include "import/TextDecoder.h"
#include "import/WordList.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

// A word list as a teacher hands it over: decoded in each encoding as it is read, a few bytes at a time, and
// read as CSV and as TSV.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace sumire;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const auto encoding : {TextDecoder::Encoding::Detect, TextDecoder::Encoding::Utf16,
                                TextDecoder::Encoding::EucJp}) {
        for (const auto separator : {WordList::Separator::Detect, WordList::Separator::Comma}) {
            std::size_t offset = 0;
            TextDecoder decoder(
                [&](char* buffer, std::size_t room) {
                    const std::size_t count = std::min({room, std::size_t{7}, bytes.size() - offset});
                    std::copy_n(bytes.data() + offset, count, buffer);
                    offset += count;
                    return count;
                },
                encoding);
            try {
                WordList::read(decoder, separator, 64);
            } catch (const TextDecoder::Error&) {
            }
        }
    }
    return 0;
}
