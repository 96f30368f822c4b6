#include "import/TextDecoder.h"
#include "import/WordList.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

// A word list as a teacher hands it over, after a first byte that chooses how it is read: decoded in one of
// three encodings as it is read, a few bytes at a time, and read as CSV or as the first line decides.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace sumire;
    if (size == 0) {
        return 0;
    }
    constexpr TextDecoder::Encoding kEncodings[] = {TextDecoder::Encoding::Detect, TextDecoder::Encoding::Utf16,
                                                    TextDecoder::Encoding::EucJp};
    constexpr WordList::Separator kSeparators[] = {WordList::Separator::Detect, WordList::Separator::Comma};
    const std::size_t way = data[0] % (std::size(kEncodings) * std::size(kSeparators));
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::size_t offset = 0;
    TextDecoder decoder(
        [&](char* buffer, std::size_t room) {
            const std::size_t count = std::min({room, std::size_t{7}, bytes.size() - offset});
            std::copy_n(bytes.data() + offset, count, buffer);
            offset += count;
            return count;
        },
        kEncodings[way / std::size(kSeparators)]);
    try {
        WordList::read(decoder, kSeparators[way % std::size(kSeparators)], 64);
    } catch (const TextDecoder::Error&) {
    }
    return 0;
}
