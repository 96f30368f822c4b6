#include "cli/TransferCommands.h"

#include "book/CompanionPaths.h"
#include "book/TextExport.h"
#include "cli/BookPath.h"
#include "cli/ContentLoader.h"
#include "cli/ExportFileParser.h"
#include "cli/ImportText.h"
#include "cli/OpenedBook.h"
#include "cli/ProgressLine.h"
#include "cli/TabSeparatedParser.h"
#include "cli/ToolError.h"
#include "platform/posix/File.h"

#include <cstring>
#include <filesystem>
#include <set>

namespace sumire::cli {

namespace {

// Far above any list of questions, and small enough to hold in memory.
constexpr std::uint64_t kMaxImportBytes = std::uint64_t{256} << 20;

std::string readAll(const std::string& path)
{
    try {
        File file(path, File::Mode::Read);
        const std::uint64_t length = file.length();
        if (length > kMaxImportBytes) {
            throw ToolError{path + ": ファイルが大きすぎます (" + std::to_string(kMaxImportBytes >> 20) +
                            " MiB まで)。"};
        }
        std::string bytes(length, '\0');
        bytes.resize(file.read(bytes.data(), bytes.size()));
        return bytes;
    } catch (const File::Failure& failure) {
        throw ToolError{path + ": ファイルを読み込めません (" + std::strerror(failure.error) + ")。"};
    }
}

std::vector<ImportedQuestion> readQuestions(const std::string& path)
{
    const std::string text = ImportText::decode(readAll(path), path);
    if (ExportFileParser::recognizes(text)) {
        return ExportFileParser::parse(text, path);
    }
    return TabSeparatedParser::parse(text, path);
}

void fill(QuestionSide& side, const ImportedSide& imported)
{
    side.text = ContentLoader::text(imported.text);
    side.image = ContentLoader::image(imported.imagePath);
    side.sound = ContentLoader::sound(imported.soundPath);
    side.supple = ContentLoader::url(imported.url);
}

// Takes back the questions appended after the first `count`: the last question goes without moving data.
void removeFrom(EditBook& book, std::int32_t count)
{
    try {
        while (book.count() > count) {
            book.select(book.count() - 1);
            book.remove();
        }
    } catch (const sumire::Error& error) {
        ConsolePresenter::printError(std::string("取り込んだ問題を取り消せませんでした: ") + error.message);
    }
}

void addAll(EditBook& book, const std::vector<ImportedQuestion>& questions, const std::string& path)
{
    const std::int32_t before = book.count();
    ProgressLine progress(questions.size());
    std::size_t done = 0;
    try {
        for (const ImportedQuestion& imported : questions) {
            Question question;
            try {
                fill(question.questionSide, imported.question);
                fill(question.answerSide, imported.answer);
                book.add(question);
            } catch (const ToolError& error) {
                throw ToolError::atLine(path, imported.line, error.message);
            } catch (const sumire::Error& error) {
                throw ToolError::atLine(path, imported.line, error.message);
            }
            progress.step(++done);
        }
    } catch (...) {
        removeFrom(book, before);
        throw;
    }
}

// Whether `path` is one of the book's own five files, which an export must never overwrite.
bool isBookFile(const std::string& path, const std::string& indexPath)
{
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
    if (isBookFile(out, opened.path())) {
        throw ToolError{out + " は問題集のファイルです。書き出し先には別のファイルを指定してください。"};
    }
    std::set<std::int32_t> chosen;
    for (std::size_t i = 2; i < positional.size(); ++i) {
        chosen.insert(opened.index(positional[i]));
    }
    const std::vector<std::int32_t> indices =
        chosen.empty() ? opened.allIndices() : std::vector<std::int32_t>(chosen.begin(), chosen.end());
    TextExport(opened.book(), opened.presenter()).run(out, indices);
    opened.close();
    return 0;
}

int TransferCommands::importFile(const Arguments& arguments)
{
    arguments.expectPositional(2, 2);
    const std::string& path = BookPath::checked(arguments.positional()[0]);
    const std::string& file = arguments.positional()[1];
    const std::vector<ImportedQuestion> questions = readQuestions(file);

    OpenedBook opened(path);
    if (questions.size() > static_cast<std::size_t>(EditBook::kMaxQuestions - opened.book().count())) {
        throw Book::Error(Book::BookFull);
    }
    addAll(opened.book(), questions, file);
    opened.close();
    return 0;
}

} // namespace sumire::cli
