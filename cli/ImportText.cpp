#include "cli/ImportText.h"

#include "book/Book.h"
#include "cli/ConsolePresenter.h"
#include "cli/Encoding.h"
#include "cli/SystemMessage.h"
#include "cli/ToolError.h"
#include "import/ExportFile.h"
#include "platform/posix/File.h"

#include <cerrno>
#include <memory>
#include <unistd.h>

namespace sumire::cli {

namespace {

// Far above any list of questions: a larger input is refused as it is read.
constexpr std::uint64_t kMaxImportBytes = std::uint64_t{256} << 20;

std::string tooLarge(const std::string& name)
{
    return name + ": ファイルが大きすぎます (" + std::to_string(kMaxImportBytes >> 20) + " MiB まで)。";
}

// Counts what a source gives since `read` was last started over, and refuses it past kMaxImportBytes.
TextDecoder::Source limited(TextDecoder::Source source, const std::string& name, std::shared_ptr<std::uint64_t> read)
{
    return [source = std::move(source), name, read](char* buffer, std::size_t size) {
        const std::size_t got = source(buffer, size);
        *read += got;
        if (*read > kMaxImportBytes) {
            throw ToolError{tooLarge(name)};
        }
        return got;
    };
}

std::size_t readStandardInput(char* buffer, std::size_t size)
{
    while (true) {
        const ssize_t got = ::read(STDIN_FILENO, buffer, size);
        if (got >= 0) {
            return static_cast<std::size_t>(got);
        }
        if (errno != EINTR) {
            throw ToolError{"標準入力: " + SystemMessage::reading(errno)};
        }
    }
}

// "「𠮷」(U+20BB7) は問題集の文字コード (cp932) で表せない文字です。" for a character, the message otherwise.
template <typename Fault> std::string reasonOf(const Fault& fault)
{
    if (fault.character.empty()) {
        return fault.message;
    }
    return Encoding::characterName(fault.character, fault.codePoint) + " は" + fault.message;
}

std::string linesOf(const FirstFew<std::size_t>& lines)
{
    std::string text;
    for (const std::size_t line : lines.items()) {
        text += (text.empty() ? "" : "、") + std::to_string(line);
    }
    text += " 行目";
    if (lines.rest() > 0) {
        text += " ほか " + std::to_string(lines.rest()) + " 行";
    }
    return text;
}

} // namespace

std::string ImportText::nameOf(const std::string& path)
{
    return path == kStandardInput ? "標準入力" : path;
}

ImportText::Input ImportText::inputOf(const std::string& path)
{
    auto read = std::make_shared<std::uint64_t>(0);
    if (path == kStandardInput) {
        return {limited(readStandardInput, nameOf(path), read), {}};
    }
    const auto failed = [path](const File::Failure& failure) {
        return ToolError{path + ": " + SystemMessage::reading(failure.error)};
    };
    try {
        auto file = std::make_shared<File>(path, File::Mode::Read);
        if (file->length() > kMaxImportBytes) {
            throw ToolError{tooLarge(path)};
        }
        TextDecoder::Source source = [file, failed](char* buffer, std::size_t size) {
            try {
                return file->read(buffer, size);
            } catch (const File::Failure& failure) {
                throw failed(failure);
            }
        };
        TextDecoder::Rewind rewind = [file, failed, read] {
            try {
                file->seek(0);
                *read = 0;
            } catch (const File::Failure& failure) {
                throw failed(failure);
            }
        };
        return {limited(std::move(source), path, read), std::move(rewind)};
    } catch (const File::Failure& failure) {
        throw failed(failure);
    }
}

ImportFile::Result ImportText::read(const std::string& path, TextDecoder::Encoding encoding, std::size_t capacity)
{
    const std::string name = nameOf(path);
    ImportFile::Result result;
    try {
        const Input input = inputOf(path);
        result = ImportFile::read(input.source, path == kStandardInput ? std::string() : path, encoding, capacity,
                                  input.rewind);
    } catch (const TextDecoder::Error& error) {
        throw ToolError::atLine(name, error.line, reasonOf(error));
    } catch (const ExportFile::Error& error) {
        if (error.code == ExportFile::SideFileUnreadable) {
            throw ToolError::atLine(path, error.line, error.file + ": " + SystemMessage::reading(error.systemError));
        }
        throw ToolError::atLine(path, error.line, error.message);
    } catch (const ImportFile::Error& error) {
        throw ToolError{error.message};
    }
    warn(result, name);
    if (result.overCapacity) {
        throw Book::Error(Book::BookFull);
    }
    reportRefusals(result, name);
    return result;
}

void ImportText::reportRefusals(const ImportFile::Result& result, const std::string& name)
{
    if (result.refused.empty()) {
        return;
    }
    for (const WordList::Error& fault : result.refused.items()) {
        ConsolePresenter::printError(name + ":" + std::to_string(fault.line) + ": " + reasonOf(fault));
    }
    std::string summary = name + ": ";
    if (result.refused.rest() > 0) {
        summary += "ほか " + std::to_string(result.refused.rest()) + " 行。";
    }
    throw ToolError{summary + "取り込めない行が " + std::to_string(result.refused.count()) +
                    " 行あるため、何も取り込んでいません。"};
}

void ImportText::warn(const ImportFile::Result& result, const std::string& name)
{
    if (result.maybeEucJp) {
        ConsolePresenter::printWarning(name + " は cp932 (Shift_JIS) として読みましたが、半角カナや使われることの少ない"
                                              "漢字ばかりで、EUC-JP かもしれません。EUC-JP なら --encoding euc-jp を"
                                              "指定してください。");
    }
    if (!result.literalQuotes.empty()) {
        ConsolePresenter::printWarning(name + ": " + linesOf(result.literalQuotes) +
                                       ": \" で始まる値に閉じる \" がないため、\" を文字として読みました。");
    }
}

} // namespace sumire::cli
