#include "cli/TransferCommands.h"

#include "book/CompanionPaths.h"
#include "book/QuestionAppender.h"
#include "book/TextExport.h"
#include "cli/BookPath.h"
#include "cli/ContentLoader.h"
#include "cli/ImportText.h"
#include "cli/OpenedBook.h"
#include "cli/ProgressLine.h"
#include "cli/Report.h"
#include "cli/SystemMessage.h"
#include "cli/ToolError.h"
#include "content/AsciiCase.h"
#include "import/ExportFile.h"
#include "import/LineBreaks.h"
#include "import/WordList.h"
#include "platform/posix/File.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <set>
#include <unistd.h>

namespace sumire::cli {

namespace {

// Far above any list of questions, and small enough to hold in memory.
constexpr std::uint64_t kMaxImportBytes = std::uint64_t{256} << 20;

constexpr const char* kStandardInput = "-";

std::string tooLarge(const std::string& name)
{
    return name + ": ファイルが大きすぎます (" + std::to_string(kMaxImportBytes >> 20) + " MiB まで)。";
}

std::string readStandardInput()
{
    std::string bytes;
    char buffer[65536];
    while (true) {
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            throw ToolError{"標準入力: " + SystemMessage::reading(errno)};
        }
        if (got == 0) {
            return bytes;
        }
        if (bytes.size() + static_cast<std::size_t>(got) > kMaxImportBytes) {
            throw ToolError{tooLarge("標準入力")};
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
}

std::string readAll(const std::string& path)
{
    if (path == kStandardInput) {
        return readStandardInput();
    }
    try {
        File file(path, File::Mode::Read);
        const std::uint64_t length = file.length();
        if (length > kMaxImportBytes) {
            throw ToolError{tooLarge(path)};
        }
        std::string bytes(length, '\0');
        bytes.resize(file.read(bytes.data(), bytes.size()));
        return bytes;
    } catch (const File::Failure& failure) {
        throw ToolError{path + ": " + SystemMessage::reading(failure.error)};
    }
}

// The separator a file's name promises; any other name lets the first line decide.
WordList::Separator separatorFor(const std::string& path)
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

std::vector<ImportedQuestion> readWordList(const std::string& text, const std::string& path, const std::string& name)
{
    std::vector<WordList::Entry> entries;
    try {
        entries = WordList::parse(text, separatorFor(path));
    } catch (const WordList::Error& error) {
        throw ToolError::atLine(name, error.line, error.message);
    }
    std::vector<ImportedQuestion> questions;
    questions.reserve(entries.size());
    for (WordList::Entry& entry : entries) {
        ImportedQuestion question;
        question.question.text = std::move(entry.question);
        question.answer.text = std::move(entry.answer);
        question.line = entry.line;
        questions.push_back(std::move(question));
    }
    return questions;
}

std::vector<ImportedQuestion> readQuestions(const std::string& path, TextDecoder::Encoding encoding)
{
    const std::string name = path == kStandardInput ? "標準入力" : path;
    const TextDecoder::Result decoded = ImportText::decode(readAll(path), name, encoding);
    if (decoded.maybeEucJp) {
        ConsolePresenter::printWarning(name + " は cp932 (Shift_JIS) として読みましたが、半角カナや使われることの少ない"
                                              "漢字ばかりで、EUC-JP かもしれません。EUC-JP なら --encoding euc-jp を"
                                              "指定してください。");
    }
    if (ExportFile::recognizes(decoded.cp932)) {
        if (path == kStandardInput) {
            throw ToolError{"書き出したファイルは標準入力からは取り込めません。画像と音声のファイルを探せるよう、"
                            "ファイルのパスで指定してください。"};
        }
        try {
            return ExportFile::parse(LineBreaks::toCrLf(decoded.cp932), path);
        } catch (const ExportFile::Error& error) {
            if (error.code == ExportFile::SideFileUnreadable) {
                throw ToolError::atLine(path, error.line,
                                        error.file + ": " + SystemMessage::reading(error.systemError));
            }
            throw ToolError::atLine(path, error.line, error.message);
        }
    }
    return readWordList(decoded.cp932, path, name);
}

void fill(QuestionSide& side, const ImportedSide& imported)
{
    side.text = ContentLoader::text(imported.text);
    side.image = ContentLoader::image(imported.imagePath);
    side.sound = ContentLoader::sound(imported.soundPath);
    side.supple = ContentLoader::url(imported.url);
}

// The whole list goes in as one edit: a faulty line, a failure or a stop takes back every question of it.
void addAll(EditBook& book, const std::vector<ImportedQuestion>& questions, const std::string& path)
{
    QuestionAppender appender(book);
    ProgressLine progress("取り込み中", questions.size());
    std::size_t done = 0;
    for (const ImportedQuestion& imported : questions) {
        Question question;
        try {
            fill(question.questionSide, imported.question);
            fill(question.answerSide, imported.answer);
            appender.add(question);
        } catch (const ToolError& error) {
            throw ToolError::atLine(path, imported.line, error.message);
        } catch (const sumire::Error& error) {
            throw ToolError::atLine(path, imported.line, error.message);
        }
        progress.step(++done);
    }
    appender.commit();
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
    // The text file must be writable before anything is written; the core would only say that it failed.
    try {
        File probe(out, File::Mode::CreateReadWrite);
    } catch (const File::Failure& failure) {
        throw ToolError{out + ": " + SystemMessage::writing(failure.error)};
    }
    std::set<std::int32_t> chosen;
    for (std::size_t i = 2; i < positional.size(); ++i) {
        chosen.insert(opened.index(positional[i]));
    }
    const std::vector<std::int32_t> indices =
        chosen.empty() ? opened.allIndices() : std::vector<std::int32_t>(chosen.begin(), chosen.end());
    TextExport exporter(opened.book(), opened.presenter());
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
    if (const auto name = arguments.value("--encoding")) {
        const auto chosen = TextDecoder::encodingFromName(*name);
        if (!chosen) {
            throw ToolError::usage("--encoding には utf-8、utf-16、cp932、euc-jp のどれかを指定してください: " + *name);
        }
        encoding = *chosen;
    }
    const std::vector<ImportedQuestion> questions = readQuestions(file, encoding);

    OpenedBook opened(path);
    if (questions.size() > static_cast<std::size_t>(EditBook::kMaxQuestions - opened.book().count())) {
        throw Book::Error(Book::BookFull);
    }
    addAll(opened.book(), questions, file == kStandardInput ? "標準入力" : file);
    opened.close();
    Report::done(std::to_string(questions.size()) + " 問を追加しました。");
    return 0;
}

} // namespace sumire::cli
