#include "cli/ImportText.h"

#include "cli/ProgressLine.h"
#include "cli/Report.h"
#include "cli/SystemMessage.h"
#include "cli/ToolError.h"
#include "content/AsciiCase.h"

namespace sumire::cli {

namespace {

// "FILE:LINE: SIDE-FILE: reason", as a compiler names a fault.
ToolError failure(const std::string& name, const ImportFile::Error& error)
{
    std::string message = error.file.empty() ? "" : error.file + ": ";
    message += error.reason != 0 ? SystemMessage::reading(error.reason) : ImportJob::reasonOf(error);
    return error.line == 0 ? ToolError{name + ": " + message} : ToolError::atLine(name, error.line, message);
}

ToolError refusal(const std::string& name, const ImportJob::Error& error)
{
    for (const WordList::Error& fault : error.refused.items()) {
        Report::error(name + ":" + std::to_string(fault.line) + ": " + ImportJob::reasonOf(fault));
    }
    std::string summary = name + ": ";
    if (error.refused.rest() > 0) {
        summary += "ほか " + std::to_string(error.refused.rest()) + " 行。";
    }
    return ToolError{summary + ImportJob::sentenceOf(error)};
}

} // namespace

ImportText::ImportText() = default;

ImportText::~ImportText() = default;

std::string ImportText::run(EditBook& book, const std::string& path, TextDecoder::Encoding encoding)
{
    m_name = ImportJob::fileNameOf(path);
    try {
        return ImportJob(*this).run(book, path, encoding).message;
    } catch (const ImportFile::Error& error) {
        throw failure(m_name, error);
    } catch (const ImportJob::Error& error) {
        throw refusal(m_name, error);
    }
}

std::optional<TextDecoder::Encoding> ImportText::chooseEncoding(const EncodingQuestion& question)
{
    std::string readings;
    for (const EncodingQuestion::Reading& reading : question.readings) {
        readings += (readings.empty() ? "" : "、") + std::string(TextDecoder::name(reading.encoding));
    }
    throw ToolError{m_name + " は " + readings + " のどれとしても読めるため、文字コードを決められません。" +
                    TextDecoder::name(question.likely) + " らしく見えます。--encoding " +
                    toAsciiLower(TextDecoder::name(question.likely)) + " のように指定してください。"};
}

bool ImportText::progress(std::size_t added, std::size_t total)
{
    if (!m_progress) {
        m_progress = std::make_unique<ProgressLine>("取り込み中", total);
    }
    m_progress->step(added);
    return true;
}

void ImportText::warn(const ImportWarning& warning)
{
    Report::warning(m_name + ": " + warning.message);
}

} // namespace sumire::cli
