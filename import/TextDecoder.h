#pragma once

#include "content/Cp932.h"
#include "storage/Error.h"
#include "storage/FuzzBuild.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace sumire {

// Brings the bytes of a text file a teacher hands us (a word list, an export file) into the book's code page,
// cp932, one line at a time as they are read, so that a long file is never held whole and a failure can name
// its line. Line ends stay as they are: LF, CR LF or CR.
//
// Its own detection, line by line (an import finds the encoding from the whole file first: EncodingProbe): a
// byte-order mark says UTF-8, UTF-16 LE or UTF-16 BE; without one, text that is valid UTF-8 is UTF-8, anything
// else must be cp932; EUC-JP is read only when asked for. Without a mark the first line that is not ASCII decides;
// should a later line show that the file was not UTF-8 after all, the decoder goes back to the start and reads it as
// cp932 (see Restarted), so the whole file decides, as if it had been read at once.
class TextDecoder {
public:
    enum class Encoding { Detect, Utf8, Utf16, Cp932, EucJp };

    enum class Code : std::int32_t {
        HasNul = 0,
        NotUtf8 = 1,
        NotCp932 = 2,
        NotUtf16 = 3,
        NotEucJp = 4,
        Unencodable = 5,
        NeitherUtf8NorCp932 = 6,
        Count
    };
    using enum Code;
    friend const char* messageOf(Code code);
    // Its cause names the line of the file where the fault is, from 1, and for Unencodable the character (UTF-8)
    // that cp932 cannot hold.
    using Error = ErrorOf<Code>;

    // Thrown by next() when the decoder has gone back to the start of the input to read it in another
    // encoding: every line given so far is void, and the next call gives line 1 again.
    struct Restarted {};

    // Fills `buffer` with up to `size` bytes of the input; 0 at its end. May throw whatever its caller
    // catches.
    using Source = std::function<std::size_t(char* buffer, std::size_t size)>;
    // Starts the source over from its first byte. A decoder that can rewind its source holds only the line it
    // reads; one that cannot keeps what it read while the encoding may still change (see Restarted).
    using Rewind = std::function<void()>;

    struct Line {
        // The line in cp932 with its end; a character cp932 cannot hold shows as '?'.
        std::string cp932;
        std::size_t number = 0;
        // The first character of the line that cp932 cannot hold.
        std::optional<Cp932::Unencodable> refused;
        // The line was longer than kMaxLineBytes: it was passed over unread, and `cp932` holds its end alone.
        bool tooLong = false;
    };

    // The longest line that is read, far longer than any text of a book in any encoding: a longer one cannot
    // be imported, and is not held while the rest of the file is read.
    static constexpr std::size_t kMaxLineBytes = unlessFuzzing<std::size_t>(std::size_t{8} << 20, 64 * 1024);

    struct Result {
        std::string cp932;
        // The encoding the file was read in (never Detect).
        Encoding encoding = Encoding::Detect;
    };

    TextDecoder(Source source, Encoding encoding = Encoding::Detect, Rewind rewind = {});

    // The next line; false at the end of the input. Raises Error where the input is not text in its
    // encoding, and Restarted (above).
    bool next(Line& line);
    // The line next() gives next, left to it; null at the end of the input. Raises as next() does.
    const Line* peek();
    // The encoding read so far: Detect while every line has been ASCII.
    Encoding encoding() const { return m_encoding; }

    // The error that names the character of `line` that cp932 cannot hold.
    static Error refusal(const Line& line);

    // The whole of `bytes` at once. Raises Error at the first line that cannot be brought into cp932.
    static Result decode(std::string_view bytes, Encoding encoding = Encoding::Detect);

    // "utf-8", "utf-16", "cp932" (also "shift_jis", "sjis", "windows-31j") or "euc-jp", in any letter case.
    static std::optional<Encoding> encodingFromName(std::string_view name);
    static const char* name(Encoding encoding);

    // Whether valid cp932 text reads like EUC-JP bytes taken for cp932: mostly half-width katakana and
    // rare kanji among its non-ASCII characters.
    static bool looksLikeEucJp(std::string_view cp932);

private:
    // Counts of the non-ASCII characters of cp932 text, and of those that EUC-JP bytes would give.
    struct EucJpSigns {
        std::size_t nonAscii = 0;
        std::size_t suspicious = 0;
        void count(std::string_view cp932);
        bool likely() const;
    };

    // Reads more of the input into m_text: false at its end.
    bool fill();
    void start();
    void appendUtf16(std::string_view bytes);
    // The length of the line at m_position, its end included; 0 when the input has no more.
    std::size_t lineLength();
    void passOverLongLine();
    static std::size_t lineEndLength(std::string_view line);
    void startOver();
    std::string decodeLine(std::string_view bytes, Line& line);
    std::string detectLine(std::string_view bytes, Line& line);
    std::string fromUtf8(std::string_view bytes, Line& line) const;
    std::string fromEucJp(std::string_view bytes, Line& line) const;
    // Drops the lines read, once the encoding can no longer change.
    void compact();

    Source m_source;
    Rewind m_rewind;
    // What one read of the source fills.
    std::unique_ptr<char[]> m_chunk;
    Encoding m_encoding;
    bool m_detecting;
    // The input's bytes from m_position on (UTF-16 already as UTF-8); from the start while detecting.
    std::string m_text;
    std::size_t m_position = 0;
    std::size_t m_lineNumber = 0;
    bool m_started = false;
    bool m_ended = false;
    bool m_bigEndian = false;
    // UTF-16 only: a byte or a high surrogate that waits for the rest of its character.
    std::string m_utf16Carry;
    // Detection: a non-ASCII line has been given as UTF-8, so a line that is not UTF-8 restarts.
    bool m_gaveUtf8 = false;
    // Detection, after a restart: the first line that was not UTF-8.
    std::size_t m_firstNotUtf8 = 0;
    std::optional<Line> m_peeked;
};

} // namespace sumire
