#include "import/ImportFile.h"

#include "book/QuestionAppender.h"
#include "content/AsciiCase.h"
#include "content/ContentFile.h"
#include "content/Text.h"
#include "import/ExportFile.h"
#include "import/ImportSource.h"
#include "import/LineBreaks.h"

namespace sumire {

namespace {

// Indexed by ImportFile::Code, so the order must follow the enum; an error built from a cause
// carries the cause's message instead.
const char* const kMessages[] = {
    "書き出したファイルは標準入力からは取り込めません。画像と音声のファイルを探せるよう、ファイルのパスで"
    "指定してください。",
    "ファイルを読み込めません。",
    "ファイルが大きすぎます (256 MiB まで)。",
    "テキストとして読めません。",
    "書き出したファイルの形式になっていません。",
    "問題を追加できません。",
    "文章が長すぎます (cp932 で 1048575 バイトまで)。",
};
static_assert(ImportFile::kMaxBytes == 256 * 1024 * 1024, "the message names the largest file");
// The message says 1048575, one less than kMaxSize, because the terminating zero byte counts
// towards the limit.
static_assert(Text::kMaxSize == 1048576, "the message names the longest text");

// A content of a question side loaded from the file `path`, the failure becoming the import's own, naming the file.
template <typename Load> auto loaded(const std::string& path, Load&& load) -> decltype(load(path))
{
    try {
        return load(path);
    } catch (const Error& error) {
        const bool unreadable = error.is(ContentFile::Code::Unreadable);
        ImportFile::Error failed(unreadable ? ImportFile::Code::Unreadable : ImportFile::Code::ContentRefused, error);
        failed.cause.file = path;
        throw failed;
    }
}

void fill(QuestionSide& side, const ImportedSide& imported)
{
    if (!imported.text.empty()) {
        // A text is kept with its terminating zero byte.
        if (imported.text.size() + 1 > Text::kMaxSize) {
            throw ImportFile::Error(ImportFile::TextTooLong);
        }
        side.text = std::make_unique<Text>();
        side.text->Set(imported.text.c_str());
    }
    if (!imported.url.empty()) {
        side.supple = std::make_unique<Supple>();
        side.supple->Set(imported.url.c_str());
    }
    if (!imported.imagePath.empty()) {
        side.image = loaded(imported.imagePath, ContentFile::image);
    }
    if (!imported.soundPath.empty()) {
        side.sound = loaded(imported.soundPath, ContentFile::sound);
    }
}

} // namespace

const char* messageOf(ImportFile::Code code)
{
    return messageIn(kMessages, code);
}

ImportFile::Result ImportFile::read(const std::string& path, TextDecoder::Encoding encoding, std::size_t capacity)
{
    ImportSource source(path);
    return read(source, path, encoding, capacity);
}

ImportFile::Result ImportFile::read(ImportSource& source, const std::string& path, TextDecoder::Encoding encoding,
                                    std::size_t capacity)
{
    try {
        return readText(source, path, encoding, capacity);
    } catch (const TextDecoder::Error& error) {
        throw Error(Undecodable, error);
    } catch (const ExportFile::Error& error) {
        throw Error(error.kind() == ExportFile::SideFileUnreadable ? Unreadable : NotExportForm, error);
    }
}

ImportFile::Result ImportFile::readText(ImportSource& source, const std::string& path, TextDecoder::Encoding encoding,
                                        std::size_t capacity)
{
    TextDecoder decoder(source.source(), encoding, source.rewind());
    // Standard input has no folder where an export file's side files would be.
    const std::string exportPath = path == kStandardInput ? std::string() : path;
    Result result;
    while (true) {
        try {
            const TextDecoder::Line* first = decoder.peek();
            if (first && ExportFile::recognizes(first->cp932)) {
                readExportFile(decoder, exportPath, capacity, result);
            } else {
                result = WordList::read(decoder, separatorFor(exportPath), capacity);
            }
            break;
        } catch (const TextDecoder::Restarted&) {
            // Read again from the start, in the encoding the decoder now knows the file has.
        }
    }
    return result;
}

// An export file is read whole: its form is checked across questions before any is taken.
void ImportFile::readExportFile(TextDecoder& decoder, const std::string& path, std::size_t capacity, Result& result)
{
    if (path.empty()) {
        throw Error(ExportFileWithoutPath);
    }
    std::string text;
    TextDecoder::Line line;
    while (decoder.next(line)) {
        if (line.refused) {
            throw TextDecoder::refusal(line);
        }
        if (line.tooLong) {
            throw Error(TextTooLong, {.line = line.number});
        }
        text += line.cp932;
    }
    result.questions = ExportFile::parse(LineBreaks::toCrLf(text), path);
    if (result.questions.size() > capacity) {
        result.questions.clear();
        result.overCapacity = true;
    }
}

bool ImportFile::add(EditBook& book, const std::vector<ImportedQuestion>& questions, const Progress& progress)
{
    QuestionAppender appender(book);
    std::size_t added = 0;
    for (const ImportedQuestion& imported : questions) {
        try {
            Question question;
            fill(question.questionSide, imported.question);
            fill(question.answerSide, imported.answer);
            appender.add(question);
        } catch (Error& error) {
            error.cause.line = imported.line;
            throw;
        } catch (const Book::Error&) {
            // The book's own failure (a full book, a full disk) is no fault of the line: it goes out as the
            // book's, with the file and the reason, as one at the commit does.
            throw;
        } catch (const sumire::Error& error) {
            Error refused(ContentRefused, error);
            refused.cause.line = imported.line;
            throw refused;
        }
        if (!progress(++added)) {
            return false;
        }
    }
    appender.commit();
    return true;
}

WordList::Separator ImportFile::separatorFor(const std::string& path)
{
    // A dot in a folder name does no harm: "a.d/words" gives "d/words", which matches neither
    // extension.
    const std::size_t dot = path.rfind('.');
    const std::string_view extension = dot == std::string::npos ? "" : std::string_view(path).substr(dot + 1);
    if (equalsIgnoringAsciiCase(extension, "csv")) {
        return WordList::Separator::Comma;
    }
    if (equalsIgnoringAsciiCase(extension, "tsv")) {
        return WordList::Separator::Tab;
    }
    return WordList::Separator::Detect;
}

} // namespace sumire
