#include "cli/ImportText.h"

#include "cli/ProgressLine.h"
#include "cli/Report.h"
#include "cli/ToolError.h"
#include "content/AsciiCase.h"

namespace sumire::cli {

namespace {

// Each row that cannot be imported at its line, as a compiler names a fault, before the refusal itself.
void reportRows(const std::string& name, const ImportJob::Refusal& refusal)
{
    const ImportJob::RefusedRows told = ImportJob::refusedRows(refusal);
    for (const ImportJob::RefusedRows::Row& row : told.rows) {
        Report::error(ToolError::atLine(name, row.line, row.sentence).message);
    }
    if (!told.rest.empty()) {
        Report::error(name + ": " + told.rest + "。");
    }
}

} // namespace

ImportText::ImportText() = default;

ImportText::~ImportText() = default;

std::string ImportText::run(EditBook& book, const std::string& path, TextDecoder::Encoding encoding)
{
    m_name = ImportJob::fileNameOf(path);
    try {
        return ImportJob(*this).run(book, path, encoding).message;
    } catch (const ImportJob::Refusal& refusal) {
        reportRows(m_name, refusal);
        throw ToolError::in(m_name, refusal);
    } catch (const ImportJob::Error& error) {
        throw ToolError::in(m_name, error);
    } catch (const ImportFile::Error& error) {
        throw ToolError::in(m_name, error);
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
