#include "cli/AnkiExportCommand.h"

#include "cli/ProgressLine.h"
#include "cli/RecordedBook.h"
#include "cli/Report.h"
#include "interop/AnkiExport.h"

namespace sumire::cli {

namespace {

// The deck takes the book's name: its file name without the extension.
std::string deckNameOf(const std::string& path)
{
    const std::string name = path.substr(path.rfind('/') + 1);
    return name.substr(0, name.rfind('.'));
}

} // namespace

int AnkiExportCommand::run(const Arguments& arguments)
{
    arguments.expectPositional(2, 2);
    RecordedBook book(arguments);
    const std::string& out = arguments.positional()[1];
    AnkiExport exporter(book.opened.book(), deckNameOf(book.opened.path()), &book.record, book.key, book.opened);
    // The export reads every question, then packs each into the deck: the line counts both halves as questions.
    const std::size_t count = static_cast<std::size_t>(book.opened.book().count());
    ProgressLine progress("書き出し中", count);
    exporter.setProgress([&](std::size_t done, std::size_t total) {
        progress.step(total == 0 ? count : done * count / total);
        return true;
    });
    AnkiExport::Summary summary;
    exporter.run(out, summary);
    book.opened.close();
    Report::done(summary.sentence(out));
    return 0;
}

} // namespace sumire::cli
