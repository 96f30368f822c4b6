/*
 * Runs an import job on one file and turns its failures into ToolErrors that carry the file's
 * name. When rows are refused, they are reported one by one before the refusal is thrown, since
 * the throw ends the run.
 */
#include "cli/ImportText.h"

#include "cli/ImportReport.h"
#include "cli/Report.h"
#include "cli/ToolError.h"

namespace sumire::cli {

namespace {

// Each row that cannot be imported at its line, as a compiler names a fault, before the refusal itself.
void reportRows(const std::string& name, const ImportJob::Refusal& refusal)
{
    const ImportJob::RefusedRows told = ImportJob::refusedRows(refusal);
    for (const ImportJob::RefusedRows::Row& row : told.rows) {
        Report::error(ToolError::atLine(name, row.line, row.sentence).message);
    }
    // Empty when there are no further rows to sum up, and then no closing line is printed.
    if (!told.rest.empty()) {
        Report::error(name + ": " + told.rest + "。");
    }
}

} // namespace

std::string ImportText::run(EditBook& book, const std::string& path, TextDecoder::Encoding encoding)
{
    const std::string name = ImportJob::fileNameOf(path);
    ImportReport report(name);
    try {
        return ImportJob(report).run(book, path, encoding).message;
    } catch (const ImportJob::Refusal& refusal) {
        reportRows(name, refusal);
        throw ToolError::in(name, refusal);
    } catch (const ImportJob::Error& error) {
        throw ToolError::in(name, error);
    } catch (const ImportFile::Error& error) {
        throw ToolError::in(name, error);
    }
}

} // namespace sumire::cli
