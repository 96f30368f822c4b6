#pragma once

#include "storage/Error.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sumire {

// A list of questions kept in a spreadsheet: one row a question, its question text in the first column and
// its answer text in the second, as CSV (comma) or TSV (tab). Fields may be quoted as RFC 4180 says, and a
// quoted field may hold the separator, doubled quotes and line breaks. Rows end with CR LF, LF or CR; blank
// and white-space-only lines are skipped; further columns are allowed only when empty.
class WordList {
public:
    enum class Separator { Detect, Comma, Tab };

    struct Error : sumire::Error {
        Error(std::int32_t code, std::size_t line);
        // The line of the file where the row starts, from 1.
        std::size_t line = 0;
    };

    enum Code : std::int32_t {
        NoSeparator = 0,
        ExtraColumn = 1,
        EmptyRow = 2,
        UnclosedQuote = 3,
        OutOfMemory = 4,
    };

    // One question: texts in cp932 with CR LF line breaks; an empty text means the side has none.
    struct Entry {
        std::string question;
        std::string answer;
        std::size_t line = 0;
    };

    // `cp932` is the file's text in the book's code page (TextDecoder gives it). With Detect, the first
    // line that is not blank chooses: a tab makes it TSV, else a comma CSV, else TSV.
    static std::vector<Entry> parse(std::string_view cp932, Separator separator = Separator::Detect);

    static Separator detect(std::string_view cp932);
};

} // namespace sumire
