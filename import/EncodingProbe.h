#pragma once

#include "import/EncodingQuestion.h"
#include "import/TextDecoder.h"

#include <optional>
#include <vector>

namespace sumire {

class ImportSource;

// Which encodings a file to import reads in. A reading is plausible when the whole file decodes strictly in it:
// UTF-8, UTF-16 with its byte-order mark, cp932 or EUC-JP. A file of ASCII alone reads the same in each, and a file
// that reads as UTF-8 is UTF-8 (other text hardly ever forms UTF-8 throughout, though UTF-8 is often valid cp932):
// each is taken as UTF-8. Where several are plausible (EUC-JP kana are valid cp932 as well), a detector made for
// telling them apart (uchardet) names the likely one.
class EncodingProbe {
public:
    struct Result {
        // The plausible readings with their first lines, in the order UTF-8, UTF-16, cp932, EUC-JP.
        std::vector<EncodingQuestion::Reading> readings;
        // The detector's choice among them, else the first.
        TextDecoder::Encoding likely = TextDecoder::Encoding::Utf8;
    };

    // The lines of a reading kept for the user to compare.
    static constexpr std::size_t kFirstLines = 5;

    // Reads `source` through, and leaves it rewound. Raises the decoder's Error of the reading that went furthest
    // when no reading is plausible, and ImportFile::Error when the input cannot be read.
    static Result run(ImportSource& source);

    // The encoding that uchardet's name stands for ("SHIFT_JIS" is cp932); nothing for any other.
    static std::optional<TextDecoder::Encoding> fromDetectorName(std::string_view name);
};

} // namespace sumire
