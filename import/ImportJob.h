#pragma once

#include "import/FirstFew.h"
#include "import/ImportFile.h"
#include "import/ImportListener.h"
#include "import/WordList.h"
#include "storage/Error.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace sumire {

class EditBook;

// The import of one file into one book, the same for the window and the tool: it finds the file's encoding
// (asking the listener when several read), reads the questions the book still has room for, refuses a file with
// rows that cannot be imported, with more questions than the room left, or with none, hands its warnings to the
// listener, and adds every question as one edit, telling the listener how far it has got.
class ImportJob {
public:
    struct Error : sumire::Error {
        explicit Error(std::int32_t code);
        // For RowsRefused: the rows, by line.
        FirstFew<WordList::Error> refused;
        // For TooManyQuestions: how many questions the book has room for.
        std::size_t room = 0;
    };

    enum Code : std::int32_t {
        NothingToImport = 0,
        RowsRefused = 1,
        TooManyQuestions = 2,
        // The listener chose no encoding.
        EncodingNotChosen = 3,
    };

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
    // `encoding`, or in the one its bytes call for with Detect. Raises Error, ImportFile::Error (the line and the
    // file beside it where there is one) and the book's Book::Error.
    Outcome run(EditBook& book, const std::string& path, TextDecoder::Encoding encoding);

    // The sentence for `error`, the file's name left to the teller.
    static std::string sentenceOf(const Error& error);
    // The reason a row or line cannot be imported, the character named when cp932 cannot hold one:
    // "「𠮷」(U+20BB7) は問題集の文字コード (cp932) で表せない文字です。".
    template <typename Fault> static std::string reasonOf(const Fault& fault)
    {
        return fault.character.empty() ? std::string(fault.message)
                                       : characterReason(fault.character, fault.codePoint, fault.message);
    }
    // "2、3 行目", "2、3 行目 ほか 5 行".
    static std::string linesOf(const FirstFew<std::size_t>& lines);
    // The name a book goes by in messages: its index file's name without ".IDX".
    static std::string bookNameOf(const std::string& indexPath);
    // The file as messages name it: "標準入力" for standard input.
    static std::string fileNameOf(const std::string& path);

private:
    TextDecoder::Encoding chooseEncoding(ImportSource& source, const std::string& path);
    void warn(const ImportFile::Result& result);
    static std::string characterReason(const std::string& character, char32_t codePoint, const char* message);

    ImportListener& m_listener;
};

} // namespace sumire
