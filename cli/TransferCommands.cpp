/*
 * Moves questions out of a book into a text file and back in. Both commands check their arguments
 * first, then open the book, let TextExport or ImportText do the work, and close the book before
 * reporting success. The export also tests its destination before it reads a question, so that a
 * bad path is told with its reason. Failures leave as exceptions, and the returned status is 0.
 */
#include "cli/TransferCommands.h"

#include "book/CompanionPaths.h"
#include "book/TextExport.h"
#include "cli/BookPath.h"
#include "cli/ImportText.h"
#include "cli/OpenedBook.h"
#include "cli/ProgressLine.h"
#include "cli/Report.h"
#include "cli/SystemMessage.h"
#include "cli/ToolError.h"
#include "platform/posix/File.h"

#include <filesystem>
#include <set>

namespace sumire::cli {

namespace {

// Whether `path` is one of the book's own five files, which an export must never overwrite.
bool isBookFile(const std::string& path, const std::string& indexPath)
{
    // Compares the files themselves rather than the spelling of their paths, so a link or a
    // relative path to the index is recognised too. With an error code passed, a destination that
    // does not exist yet gives false instead of an exception.
    std::error_code ignored;
    if (std::filesystem::equivalent(path, indexPath, ignored)) {
        return true;
    }
    for (const std::string& companion : companionPaths(indexPath)) {
        if (std::filesystem::equivalent(path, companion, ignored)) {
            return true;
        }
    }
    return false;
}

} // namespace

int TransferCommands::exportBook(const Arguments& arguments)
{
    arguments.expectPositional(2, SIZE_MAX);
    const std::vector<std::string>& positional = arguments.positional();
    OpenedBook opened(positional[0], OpenedBook::Access::Read);
    const std::string& out = positional[1];
    // Has to come before the probe below, which opens the destination for writing.
    if (isBookFile(out, opened.path())) {
        throw ToolError{out + " は問題集のファイルです。書き出し先には別のファイルを指定してください。"};
    }
    // The text file must be writable before anything is written; the core would only say that it failed.
    std::error_code ignored;
    const std::filesystem::path folder = std::filesystem::path(out).parent_path();
    // A bare name such as "out.txt" has an empty parent path and means the current directory, so
    // there is no folder to check.
    if (!folder.empty() && !std::filesystem::is_directory(folder, ignored)) {
        throw ToolError{out + ": 出力先のフォルダがありません。"};
    }
    try {
        // The probe is closed at the end of this block, before the exporter gets the same path.
        File probe(out, File::Mode::CreateReadWrite);
    } catch (const File::Failure& failure) {
        throw ToolError{out + ": " + SystemMessage::writing(failure.error)};
    }
    // The set drops repeats and sorts: arguments that resolve to indices 6, 2 and 6 export 2 and
    // then 6, whatever order they were typed in. With no question named it stays empty, which
    // selects the whole book.
    std::set<std::int32_t> chosen;
    for (std::size_t i = 2; i < positional.size(); ++i) {
        chosen.insert(opened.index(positional[i]));
    }
    const std::vector<std::int32_t> indices =
        chosen.empty() ? opened.allIndices() : std::vector<std::int32_t>(chosen.begin(), chosen.end());
    TextExport exporter(opened.book(), opened);
    ProgressLine progress("書き出し中", indices.size());
    exporter.setProgress([&](std::size_t done) {
        progress.step(done);
        return true;
    });
    const bool written = exporter.run(out, indices);
    opened.close();
    if (written) {
        Report::done(std::to_string(indices.size()) + " 問を " + out + " に書き出しました。");
    }
    return 0;
}

int TransferCommands::importFile(const Arguments& arguments)
{
    arguments.expectPositional(2, 2);
    const std::string& path = BookPath::checked(arguments.positional()[0]);
    const std::string& file = arguments.positional()[1];
    TextDecoder::Encoding encoding = TextDecoder::Encoding::Detect;
    // Settled before the book is opened, so an unknown name ends as a usage error with status 2
    // and the book untouched.
    if (const auto name = arguments.value("--encoding")) {
        const auto chosen = TextDecoder::encodingFromName(*name);
        if (!chosen) {
            throw ToolError::usage("--encoding には utf-8、utf-16、cp932、euc-jp のどれかを指定してください: " + *name);
        }
        encoding = *chosen;
    }
    OpenedBook opened(path);
    const std::string done = ImportText().run(opened.book(), file, encoding);
    opened.close();
    Report::done(done);
    return 0;
}

} // namespace sumire::cli
