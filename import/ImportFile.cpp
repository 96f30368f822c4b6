#include "import/ImportFile.h"

#include "content/AsciiCase.h"
#include "import/ExportFile.h"
#include "import/LineBreaks.h"

namespace sumire {

namespace {

const char* const kMessages[] = {
    "書き出したファイルは標準入力からは取り込めません。画像と音声のファイルを探せるよう、ファイルのパスで"
    "指定してください。",
};

} // namespace

ImportFile::Error::Error(std::int32_t code) : sumire::Error(fromTable(code, kMessages)) {}

ImportFile::Result ImportFile::read(const TextDecoder::Source& source, const std::string& path,
                                    TextDecoder::Encoding encoding, std::size_t capacity,
                                    const TextDecoder::Rewind& rewind)
{
    TextDecoder decoder(source, encoding, rewind);
    Result result;
    while (true) {
        try {
            const TextDecoder::Line* first = decoder.peek();
            if (first && ExportFile::recognizes(first->cp932)) {
                readExportFile(decoder, path, capacity, result);
            } else {
                static_cast<WordList::Result&>(result) = WordList::read(decoder, separatorFor(path), capacity);
            }
            break;
        } catch (const TextDecoder::Restarted&) {
            // Read again from the start, in the encoding the decoder now knows the file has.
        }
    }
    result.encoding = decoder.encoding();
    result.maybeEucJp = decoder.maybeEucJp();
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
        text += line.cp932;
    }
    result.questions = ExportFile::parse(LineBreaks::toCrLf(text), path);
    if (result.questions.size() > capacity) {
        result.questions.clear();
        result.overCapacity = true;
    }
}

WordList::Separator ImportFile::separatorFor(const std::string& path)
{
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
