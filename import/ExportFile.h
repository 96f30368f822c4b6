#pragma once

#include "import/ImportedQuestion.h"
#include "storage/Error.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sumire {

// Reads back the text file that the question management's export writes: for each question a separator
// line with its number, the question and answer headings, each side's text ("（問題文なし）" for none) and
// an optional "[URL]" paragraph, with the images and sounds in side files "<base><n>Q.JPG", "<base><n>A.WAV"
// and so on beside it. The file carries no escaping, so a text holding a line that looks like a separator
// or a heading cannot be told from the structure: such input is refused, never guessed at.
class ExportFile {
public:
    enum class Code : std::int32_t {
        NotExportFile = 0,
        BadSeparatorNumber = 1,
        NumberNotRising = 2,
        NoQuestionHeading = 3,
        NoAnswerHeading = 4,
        TwoAnswerHeadings = 5,
        NoBlankLine = 6,
        UrlTooLong = 7,
        UrlControlCharacter = 8,
        SideFileUnreadable = 9,
        Count
    };
    using enum Code;
    friend const char* messageOf(Code code);
    // Its cause names the line of the export file where the fault is, from 1, and for SideFileUnreadable the side
    // file and the system's reason.
    using Error = ErrorOf<Code>;

    // Whether `text` (in cp932) starts like an export file.
    static bool recognizes(std::string_view text);
    // `text` is in cp932 with CR LF line ends; `path` is the file's path: the side files are looked for beside
    // it, in any letter case. Raises Error at the line where the file stops following the export's form, or
    // for the side file that is there but cannot be read.
    static std::vector<ImportedQuestion> parse(std::string_view text, const std::string& path);

    // The path of a side file, named as the export names it: `path` without its extension, the question
    // number, 'Q' or 'A', and the extension.
    static std::string sideFilePath(const std::string& path, int number, char side, const char* extension);

private:
    // The side files beside an export file.
    class SideFiles {
    public:
        explicit SideFiles(const std::string& exportPath);
        // The side file named `path`, found in any letter case; empty when there is none. Raises
        // SideFileUnreadable for one that is there but cannot be read.
        std::string find(const std::string& path) const;

    private:
        // Lower-cased name to the name in the folder.
        std::map<std::string, std::string> m_names;
    };

    struct Line {
        std::string_view text;
        std::size_t number;
    };
    using Lines = std::vector<Line>;

    static Lines splitLines(std::string_view text);
    // The question number of a separator line; nullopt for any other line. Raises for a line that starts
    // like a separator and does not end like one.
    static std::optional<int> separatorNumber(const Line& line);
    static ImportedQuestion parseQuestion(const Lines& lines, std::size_t begin, std::size_t end, int number,
                                          const std::string& path, const SideFiles& sideFiles);
    static ImportedSide parseSide(const Lines& lines, std::size_t begin, std::size_t end);
    static std::optional<std::string_view> bracketed(std::string_view line);
};

} // namespace sumire
