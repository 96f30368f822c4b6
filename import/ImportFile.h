#pragma once

#include "import/TextDecoder.h"
#include "import/WordList.h"
#include "storage/Error.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace sumire {

// A file of questions to import, whichever of the two kinds it is: a text file the question management
// exported (with its pictures and sounds beside it), or a teacher's word list. Both the tool and the editor
// read their files here, so that both refuse and note the same things.
class ImportFile {
public:
    struct Error : sumire::Error {
        explicit Error(std::int32_t code);
    };

    enum Code : std::int32_t {
        // An exported file read from a stream: its side files cannot be found.
        ExportFileWithoutPath = 0,
    };

    struct Result : WordList::Result {
        // The encoding the file was read in: Detect for a file of ASCII alone.
        TextDecoder::Encoding encoding = TextDecoder::Encoding::Detect;
        // Read as cp932 by detection, but reads like EUC-JP taken for cp932.
        bool maybeEucJp = false;
    };

    // Reads at most `capacity` questions from `source`, which `rewind` starts over where it can. `path` is the file's path, where an export file's
    // side files are looked for; empty for a stream. A word list's separator follows the file's name:
    // ".csv" is CSV, ".tsv" TSV, any other lets the first line decide. Raises TextDecoder::Error for input
    // that is not text, ExportFile::Error for an export file that does not follow its form, and Error.
    static Result read(const TextDecoder::Source& source, const std::string& path, TextDecoder::Encoding encoding,
                       std::size_t capacity, const TextDecoder::Rewind& rewind = {});

    static WordList::Separator separatorFor(const std::string& path);

private:
    static void readExportFile(TextDecoder& decoder, const std::string& path, std::size_t capacity, Result& result);
};

} // namespace sumire
