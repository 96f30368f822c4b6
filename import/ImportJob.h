#pragma once

#include "import/FirstFew.h"
#include "import/ImportFile.h"
#include "import/ImportListener.h"
#include "import/WordList.h"
#include "storage/Error.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace sumire {

class EditBook;

// The import of one file into one book, the same for the window and the tool: it finds the file's encoding
// (asking the listener when several read), reads the questions the book still has room for, refuses a file with
// rows that cannot be imported, with more questions than the room left, or with none, hands its warnings to the
// listener, and adds every question as one edit, telling the listener how far it has got.
class ImportJob {
public:
    enum class Code : std::int32_t {
        NothingToImport = 0,
        RowsRefused = 1,
        TooManyQuestions = 2,
        // The listener chose no encoding.
        EncodingNotChosen = 3,
        Count
    };
    using enum Code;
    friend const char* messageOf(Code code);
    // Its cause tells, for RowsRefused, how many rows cannot be imported, and for TooManyQuestions how many
    // questions the book has room for.
    using Error = ErrorOf<Code>;
    // RowsRefused, with the rows.
    struct Refusal : Error {
        explicit Refusal(FirstFew<WordList::Error> rows);
        FirstFew<WordList::Error> rows;
    };

    // The rows a refusal names, as the window's list and the tool's lines both tell them: each row's line and
    // why it cannot be imported ("「𠮷」(U+20BB7) は問題集の文字コード (cp932) で表せない文字です。"), then
    // "ほか 10 行" for those past the ones kept, or nothing.
    struct RefusedRows {
        struct Row {
            std::size_t line = 0;
            std::string sentence;
        };
        std::vector<Row> rows;
        std::string rest;
    };
    static RefusedRows refusedRows(const Refusal& refusal);

    struct Outcome {
        std::size_t added = 0;
        // The listener stopped the import, and nothing was added.
        bool stopped = false;
        // The encoding the file was read in.
        TextDecoder::Encoding encoding = TextDecoder::Encoding::Utf8;
        // "問題集「基本」に 2 問を追加しました。" when it was not stopped.
        std::string message;
    };

    // `listener` is not owned and must outlive the job.
    explicit ImportJob(ImportListener& listener);

    // Imports the file at `path` (ImportFile::kStandardInput for standard input) into `book`, read in
    // `encoding`, or in the one its bytes call for with Detect. Raises Error (Refusal for RowsRefused),
    // ImportFile::Error (the line and the file beside it where there is one) and the book's Book::Error.
    Outcome run(EditBook& book, const std::string& path, TextDecoder::Encoding encoding);

    // "2、3 行目", "2、3 行目 ほか 5 行".
    static std::string linesOf(const FirstFew<std::size_t>& lines);
    // The name a book goes by in messages: its index file's name without ".IDX".
    static std::string bookNameOf(const std::string& indexPath);
    // The file as messages name it: "標準入力" for standard input.
    static std::string fileNameOf(const std::string& path);

private:
    TextDecoder::Encoding chooseEncoding(ImportSource& source, const std::string& path);
    void warn(const ImportFile::Result& result);

    ImportListener& m_listener;
};

} // namespace sumire
