#pragma once

#include "import/FirstFew.h"
#include "import/ImportedQuestion.h"
#include "import/TextDecoder.h"
#include "storage/Error.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sumire {

// A list of questions kept in a spreadsheet: one row a question, its question text in the first column and
// its answer text in the second, as CSV (comma) or TSV (tab). Rows end with CR LF, LF or CR; blank and
// white-space-only lines are skipped; further columns are allowed only when empty.
//
// CSV follows RFC 4180: a field that starts with a quote is quoted, and may hold the separator, doubled
// quotes and line breaks. Tab-separated values define no quoting, yet spreadsheets write quoted fields the
// same way, while lists made by scripts hold lone quotes as text. So in a TSV a field that starts with a
// quote is quoted only when a closing quote followed by a tab or a line end comes before any tab inside it
// and before the end of the file; otherwise it is read as it stands, up to the next tab or line end, and its
// line is noted.
//
// The list is read row by row as the decoder gives its lines, and every row is checked: the result names
// every row that cannot become a question, and keeps the questions only while there is none.
class WordList {
public:
    enum class Separator { Detect, Comma, Tab };

    enum class Code : std::int32_t {
        NoSeparator = 0,
        ExtraColumn = 1,
        EmptyRow = 2,
        UnclosedQuote = 3,
        Unencodable = 4,
        TextTooLong = 5,
        EmptyQuestion = 6,
        EmptyAnswer = 7,
        Count
    };
    using enum Code;
    friend const char* messageOf(Code code);
    // A row that cannot become a question. Its cause names the line of the file where the row starts, from 1; for
    // Unencodable, the line of the character (UTF-8) that cp932 cannot hold, and the character.
    using Error = ErrorOf<Code>;

    struct Result {
        // Every row as a question (texts in cp932 with CR LF line breaks), in order; empty as soon as a row is
        // refused, since nothing is imported then.
        std::vector<ImportedQuestion> questions;
        // The rows that cannot become questions, by line.
        FirstFew<Error> refused;
        // The lines of a TSV where a field that starts with a quote was read as it stands.
        FirstFew<std::size_t> literalQuotes;
        // The list has more rows than it may bring: reading stopped at the first row past `capacity`.
        bool overCapacity = false;
    };

    // Reads the list from `decoder` with its line numbers, at most `capacity` rows. With Detect, the first
    // line that is not blank chooses: a tab makes it TSV, else a comma CSV, else TSV. Raises the decoder's
    // Error for input that is not text.
    static Result read(TextDecoder& decoder, Separator separator, std::size_t capacity);

    static Separator detect(std::string_view cp932);

private:
    struct Row {
        std::size_t line = 0;
        std::string question;
        std::string answer;
        std::size_t fields = 0;
        bool extraColumn = false;
        bool unclosed = false;
        // A line of the row was too long to be read.
        bool tooLong = false;
        // The first character of the row's lines that cp932 cannot hold.
        std::optional<Error> refused;
    };

    WordList(TextDecoder& decoder, Separator separator, std::size_t capacity);

    Result run();
    // Whether m_text holds the byte at `offset`, reading more lines as needed.
    bool holds(std::size_t offset);
    bool atLineEnd(std::size_t offset);
    // Skips blank lines; false at the end of the list.
    bool skipBlankLines();
    Separator separatorOfLine();
    Row readRow();
    // Reads one field into `field` (null for a column past the second); false when the row ends after it.
    bool readField(Row& row, std::string* field);
    void readQuoted(Row& row, std::string* field);
    void readPlain(Row& row, std::string* field);
    bool closedInTsv(std::size_t quote);
    void keep(Row& row, std::string* field, std::string_view text);
    std::size_t lineAt(std::size_t offset) const;
    // Checks the row that ended at m_position, and keeps it or its fault.
    void finishRow(Row& row);
    std::optional<Error> faultOf(Row& row);
    // Lets go of the lines and the text the row has passed, keeping the first character they could not hold
    // and whether one was too long to be read.
    void releaseReadLines(Row& row);
    void dropReadText();

    TextDecoder& m_decoder;
    Separator m_separator;
    std::size_t m_capacity;
    // The decoded text from the row being read on; where each of its lines ends, the first of them being
    // line m_firstLine; and the lines with a character cp932 cannot hold, by number.
    std::string m_text;
    std::deque<std::size_t> m_lineEnds;
    std::size_t m_firstLine = 1;
    std::deque<std::pair<std::size_t, Cp932::Unencodable>> m_refusedLines;
    std::deque<std::size_t> m_longLines;
    std::size_t m_position = 0;
    std::size_t m_rows = 0;
    Result m_result;
};

} // namespace sumire
