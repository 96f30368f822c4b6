#pragma once

#include "import/TextDecoder.h"
#include "import/WordList.h"
#include "storage/Error.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace sumire {

class EditBook;
class ImportSource;

// The import of questions from a file, whichever of the two kinds it is: a text file the question
// management exported (with its pictures and sounds beside it), or a teacher's word list. The tool and the
// windows both import through here and only tell the outcome, so that both read, refuse and note the same
// things: first `read` gives the questions, the rows that cannot be imported and what is worth a warning,
// then `add` puts the questions into a book as one edit.
class ImportFile {
public:
    // Far above any list of questions: a larger input is refused as it is read.
    static constexpr std::uint64_t kMaxBytes = std::uint64_t{256} << 20;
    // The path that names standard input.
    static constexpr const char* kStandardInput = "-";

    // What stopped an import.
    enum class Code : std::int32_t {
        // An exported file read from standard input: its side files cannot be found.
        ExportFileWithoutPath = 0,
        Unreadable = 1,
        TooLarge = 2,
        // The input is not text in its encoding (TextDecoder::Error).
        Undecodable = 3,
        // An export file that does not follow its form (ExportFile::Error).
        NotExportForm = 4,
        // A question's content refused it (the content's error).
        ContentRefused = 5,
        TextTooLong = 6,
        Count
    };
    using enum Code;
    friend const char* messageOf(Code code);
    // For the codes that stand for an error of a reader below (Undecodable, NotExportForm, ContentRefused, and
    // Unreadable for a file beside the import file), the message and the cause are that error's own. Its cause
    // names the line of the import file where the fault is, from 1 (none for the file as a whole); the file beside
    // it that the fault is in (a side file, a picture, a sound), none for the import file itself; the system's
    // reason; and the character that cp932 cannot hold.
    using Error = ErrorOf<Code>;

    using Result = WordList::Result;

    // Told the questions added so far; false stops the import, which then adds none.
    using Progress = std::function<bool(std::size_t added)>;

    // Reads at most `capacity` questions from the file at `path`, or from standard input (kStandardInput).
    // A word list's separator follows the file's name: ".csv" is CSV, ".tsv" TSV, any other lets the first
    // line decide. Raises Error.
    static Result read(const std::string& path, TextDecoder::Encoding encoding, std::size_t capacity);
    // The same from `source`, the bytes of the file at `path`, read from their start.
    static Result read(ImportSource& source, const std::string& path, TextDecoder::Encoding encoding,
                       std::size_t capacity);
    // Adds `questions`, loading their pictures and sounds, as one edit: all of them, or none when one
    // cannot be added or `progress` stops. False when stopped. Raises Error at the line of the question
    // that cannot be added, and the book's own Book::Error when the book fails (full, or a file it cannot
    // write).
    static bool add(EditBook& book, const std::vector<ImportedQuestion>& questions, const Progress& progress);

    static WordList::Separator separatorFor(const std::string& path);

private:
    static Result readText(ImportSource& source, const std::string& path, TextDecoder::Encoding encoding,
                           std::size_t capacity);
    static void readExportFile(TextDecoder& decoder, const std::string& path, std::size_t capacity, Result& result);
};

} // namespace sumire
