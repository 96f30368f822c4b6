#include "cli/DeckCommands.h"

#include "cli/HomeFolder.h"
#include "cli/ImportReport.h"
#include "cli/Report.h"
#include "cli/ToolError.h"
#include "interop/AnkiImport.h"
#include "interop/DeckError.h"

#include <filesystem>
#include <optional>

namespace sumire::cli {

namespace {

// A folder's path with every link resolved, ending with "/"; nothing when it is no folder.
std::optional<std::string> folderPath(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path canonical = std::filesystem::canonical(path, error);
    if (error || !std::filesystem::is_directory(canonical, error)) {
        return std::nullopt;
    }
    std::string folder = canonical.string();
    return folder.back() == '/' ? folder : folder + "/";
}

} // namespace

int DeckCommands::importAnki(const Arguments& arguments)
{
    arguments.expectPositional(2, 2);
    const std::string& deck = arguments.positional()[0];
    const std::string& groupArgument = arguments.positional()[1];
    const std::string dataDirectory = HomeFolder::of(arguments).dataDirectory();
    const std::optional<std::string> data = folderPath(dataDirectory);
    if (!data) {
        throw ToolError{dataDirectory.substr(0, dataDirectory.size() - 1) +
                        ": すみれ舎のデータフォルダーがありません。"};
    }
    const std::optional<std::string> group = folderPath(groupArgument);
    if (!group || group->compare(0, data->size(), *data) != 0) {
        throw ToolError{groupArgument + ": " + *data + " の中のグループではありません。"};
    }
    // The library keeps the data directory's own name, a link or not; the group is found below it as below
    // the folder it leads to.
    const Library library(dataDirectory);
    const AnkiImport importer(library);
    AnkiImport::Result result;
    try {
        ImportReport listener(deck);
        result = importer.run(deck, library.dataDirectory() + group->substr(data->size()), listener);
    } catch (const DeckError& error) {
        throw ToolError::in(deck, error);
    } catch (const Library::Error& error) {
        throw ToolError::in(groupArgument, error);
    }
    for (const AnkiImport::MadeBook& book : result.books) {
        Report::done(importer.bookLine(book));
    }
    if (result.books.empty()) {
        Report::warning(deck + ": 問題にできるカードがないため、問題集を作っていません。");
    }
    return 0;
}

} // namespace sumire::cli
