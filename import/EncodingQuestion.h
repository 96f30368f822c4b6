#pragma once

#include "import/TextDecoder.h"

#include <string>
#include <vector>

namespace sumire {

// A file that reads as text in several encodings, and what it reads like in each, for the user to choose.
struct EncodingQuestion {
    struct Reading {
        TextDecoder::Encoding encoding = TextDecoder::Encoding::Utf8;
        // The first few lines of the file read in this encoding, in UTF-8, line ends as LF.
        std::string firstLines;
    };

    // The file as messages name it.
    std::string file;
    // Every encoding the whole file decodes in, in the order UTF-8, UTF-16, cp932, EUC-JP.
    std::vector<Reading> readings;
    // The reading that a detector of encodings takes the file for; the first reading when it names none of them.
    TextDecoder::Encoding likely = TextDecoder::Encoding::Utf8;
};

} // namespace sumire
