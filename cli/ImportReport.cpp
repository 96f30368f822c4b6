/*
 * Passes an import's progress and messages on to the terminal, and ends the import with a
 * ToolError when its encoding is ambiguous.
 */
#include "cli/ImportReport.h"

#include "cli/ProgressLine.h"
#include "cli/Report.h"
#include "cli/ToolError.h"
#include "content/AsciiCase.h"

namespace sumire::cli {

ImportReport::ImportReport(std::string name) : m_name(std::move(name)) {}

// Defined here because destroying the unique_ptr needs the complete ProgressLine, which the header
// only declares.
ImportReport::~ImportReport() = default;

std::optional<TextDecoder::Encoding> ImportReport::chooseEncoding(const EncodingQuestion& question)
{
    // The separator goes before each name but the first, so none trails.
    std::string readings;
    for (const EncodingQuestion::Reading& reading : question.readings) {
        readings += (readings.empty() ? "" : "、") + std::string(TextDecoder::name(reading.encoding));
    }
    throw ToolError{m_name + " は " + readings + " のどれとしても読めるため、文字コードを決められません。" +
                    TextDecoder::name(question.likely) + " らしく見えます。--encoding " +
                    toAsciiLower(TextDecoder::name(question.likely)) + " のように指定してください。"};
}

bool ImportReport::progress(std::size_t done, std::size_t total)
{
    // Made on the first call, whose total it keeps; later calls only move it on.
    if (!m_progress) {
        m_progress = std::make_unique<ProgressLine>("取り込み中", total);
    }
    m_progress->step(done);
    return true;
}

void ImportReport::warn(const ImportWarning& warning)
{
    Report::warning(m_name + ": " + warning.message);
}

void ImportReport::tell(const Notice& notice)
{
    Report::warning(m_name + ": " + notice.text);
}

} // namespace sumire::cli
