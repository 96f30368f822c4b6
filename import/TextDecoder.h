#pragma once

#include "storage/Error.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sumire {

// Brings the bytes of a text file a teacher hands us (a word list, an export file) into the book's code page,
// cp932, line by line so that a failure can name its line. Line ends stay as they are: LF, CR LF or CR.
//
// Detection: a byte-order mark says UTF-8, UTF-16 LE or UTF-16 BE; without one, text that is valid UTF-8 is
// UTF-8, anything else must be cp932. EUC-JP is read only when asked for: its bytes are mostly valid cp932
// too, so a cp932 file that reads as mostly half-width katakana or rare kanji is flagged as possibly EUC-JP.
class TextDecoder {
public:
    enum class Encoding { Detect, Utf8, Utf16, Cp932, EucJp };

    struct Error : sumire::Error {
        Error(std::int32_t code, std::size_t line);
        // The line of the file where the fault is, from 1.
        std::size_t line = 0;
        // For Unencodable: the character (UTF-8) that cp932 cannot hold, and its value.
        std::string character;
        char32_t codePoint = 0;
    };

    enum Code : std::int32_t {
        HasNul = 0,
        NotUtf8 = 1,
        NotCp932 = 2,
        NotUtf16 = 3,
        NotEucJp = 4,
        Unencodable = 5,
        NeitherUtf8NorCp932 = 6,
    };

    struct Result {
        std::string cp932;
        // The encoding the file was read in (never Detect).
        Encoding encoding = Encoding::Detect;
        // Read as cp932 by detection, but reads like EUC-JP taken for cp932.
        bool maybeEucJp = false;
    };

    // Raises Error at the first line that cannot be brought into cp932.
    static Result decode(std::string_view bytes, Encoding encoding = Encoding::Detect);

    // "utf-8", "utf-16", "cp932" (also "shift_jis", "sjis", "windows-31j") or "euc-jp", in any letter case.
    static std::optional<Encoding> encodingFromName(std::string_view name);
    static const char* name(Encoding encoding);

    // Whether valid cp932 text reads like EUC-JP bytes taken for cp932: mostly half-width katakana and
    // rare kanji among its non-ASCII characters.
    static bool looksLikeEucJp(std::string_view cp932);
};

} // namespace sumire
