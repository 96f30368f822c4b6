#include "cli/OpenedBook.h"

#include "book/CompanionPaths.h"
#include "book/QuestionNumber.h"
#include "cli/BookPath.h"
#include "cli/Report.h"
#include "cli/SystemMessage.h"
#include "cli/ToolError.h"
#include "platform/posix/File.h"

#include <cerrno>
#include <charconv>
#include <filesystem>
#include <numeric>

namespace sumire::cli {

namespace {

std::string busyOr(std::string reason, int error)
{
    if (error == EWOULDBLOCK) {
        reason += "。すみれ舎か別の sumire-book がこの問題集を開いています";
    }
    return reason;
}

// Why the book's file `path` would not open as the book opens it: for reading alongside other readers, or
// for editing, held by no one else. Empty when it opens now.
std::string whyNotOpen(const std::string& path, OpenedBook::Access access)
{
    const bool edit = access == OpenedBook::Access::Edit;
    try {
        File probe(path, edit ? File::Mode::ReadWrite : File::Mode::Read,
                   edit ? File::Share::Exclusive : File::Share::Readers);
    } catch (const File::Failure& failure) {
        return busyOr(SystemMessage::reason(failure.error, edit), failure.error);
    }
    return {};
}

// The one of the book's files that `code` says would not open.
std::string fileNotOpened(const std::string& path, Book::Code code)
{
    for (const DataFile file : kDataFiles) {
        if (Book::notFound(file) == code) {
            return companionPaths(path)[static_cast<std::size_t>(file)];
        }
    }
    return path;
}

bool denied(int error)
{
    return error == EACCES || error == EPERM || error == EROFS;
}

} // namespace

OpenedBook::OpenedBook(const std::string& path, Access access) : m_book(*this), m_path(BookPath::checked(path))
{
    try {
        if (access == Access::Read) {
            m_book.openForReading(path);
        } else {
            m_book.open(path);
        }
    } catch (const Book::Error& error) {
        // The book's own text only says that a file was not found; name the file and the reason.
        if (!Book::isNotFound(error.kind())) {
            // An index that is no whole number of records says nothing of which book it is.
            if (error.kind() != Book::IndexSizeInvalid || !error.cause.file.empty()) {
                throw;
            }
            throw ToolError{path + ": " + error.message};
        }
        // A journal beside the book is put back under a write lock, which readers need as well then.
        const std::string journal = journalPath(path);
        std::error_code ignored;
        const int systemReason = error.cause.reason;
        if (denied(systemReason) && std::filesystem::exists(journal, ignored)) {
            throw ToolError{journal +
                            ": 途中で止まった編集の記録がありますが、書き込めないため問題集を元に戻せません。"};
        }
        const std::string file = fileNotOpened(path, error.kind());
        // The core tells why when a system call refused; otherwise the file is tried again to find out.
        const std::string reason =
            systemReason != 0 ? busyOr(SystemMessage::reason(systemReason, access == Access::Edit), systemReason)
                              : whyNotOpen(file, access);
        if (reason.empty()) {
            throw;
        }
        throw ToolError{file + ": 問題集を開けません (" + reason + ")。"};
    }
}

std::int32_t OpenedBook::index(const std::string& number) const
{
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (number.empty() || error != std::errc() || end != number.data() + number.size() || value < 1) {
        throw ToolError::usage("問題番号は 1 以上の整数で指定してください: " + number);
    }
    if (value > m_book.count()) {
        throw ToolError{m_path + ": " + QuestionNumber::of(value - 1) + "はありません (問題数 " +
                        std::to_string(m_book.count()) + ")。"};
    }
    return value - 1;
}

std::vector<std::int32_t> OpenedBook::allIndices() const
{
    std::vector<std::int32_t> indices(static_cast<std::size_t>(m_book.count()));
    std::iota(indices.begin(), indices.end(), 0);
    return indices;
}

// A command that raised unwinds through here: what the book said comes before the error that ends the tool.
OpenedBook::~OpenedBook()
{
    m_book.close();
}

void OpenedBook::warn(const std::string& message) noexcept
{
    Report::error(message);
    m_failed = true;
}

void OpenedBook::close()
{
    m_book.close();
    if (m_failed) {
        throw ToolError{""};
    }
}

void OpenedBook::tell(const Notice& notice)
{
    if (notice.kind == Notice::Kind::Caution) {
        Report::warning(notice.text);
    } else if (notice.kind != Notice::Kind::Information) {
        warn(notice.text);
    }
}

} // namespace sumire::cli
