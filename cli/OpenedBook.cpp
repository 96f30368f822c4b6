#include "cli/OpenedBook.h"

#include "book/CompanionPaths.h"
#include "cli/BookPath.h"
#include "cli/ToolError.h"
#include "platform/posix/File.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <numeric>

namespace sumire::cli {

namespace {

// Why `file` could not be opened, naming it; empty when no reason shows.
std::string reason(const std::string& file, OpenedBook::Access access)
{
    std::error_code ignored;
    if (!std::filesystem::exists(file, ignored)) {
        return file + " がありません。";
    }
    try {
        File probe(file, File::Mode::Read);
    } catch (const File::Failure& failure) {
        return file + " を読み取れません (" + std::strerror(failure.error) + ")。";
    }
    const bool edit = access == OpenedBook::Access::Edit;
    try {
        File probe(file, File::Mode::Read, edit ? File::Share::Exclusive : File::Share::Readers);
    } catch (const File::Failure& failure) {
        if (failure.error == EWOULDBLOCK) {
            return file + " は、すみれ舎か他の sumire-book が開いています。";
        }
    }
    if (edit && !File::writable(file)) {
        return file + " に書き込めません (読み取り専用です)。";
    }
    return {};
}

} // namespace

OpenedBook::OpenedBook(const std::string& path, Access access) : m_path(BookPath::checked(path))
{
    try {
        if (access == Access::Read) {
            m_book.openForReading(path);
        } else {
            m_book.open(path);
        }
    } catch (const Book::Error& error) {
        if (error.code > Book::SuppleNotFound) {
            throw;
        }
        // The book's own text says the file is missing; say what it really is, and which file.
        const std::string journal = journalPath(path);
        std::error_code ignored;
        if (std::filesystem::exists(journal, ignored) && (!File::writable(journal) || !File::writable(path))) {
            throw ToolError{journal + " (途中で止まった編集の記録) がありますが、書き込めないため問題集を元に戻せません。"};
        }
        const std::string file = error.code == Book::IndexNotFound
                                     ? path
                                     : companionPaths(path)[static_cast<std::size_t>(error.code - Book::TextsNotFound)];
        const std::string why = reason(file, access);
        if (why.empty()) {
            throw;
        }
        if (why.ends_with("がありません。")) {
            throw ToolError{std::string(error.message) + "\n(" + why + ")"};
        }
        throw ToolError{why};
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
        throw ToolError{"問題番号 " + number + " の問題はありません (問題数 " + std::to_string(m_book.count()) + ")。"};
    }
    return value - 1;
}

std::vector<std::int32_t> OpenedBook::allIndices() const
{
    std::vector<std::int32_t> indices(static_cast<std::size_t>(m_book.count()));
    std::iota(indices.begin(), indices.end(), 0);
    return indices;
}

void OpenedBook::close()
{
    m_book.close();
    if (m_presenter.failed()) {
        throw ToolError{""};
    }
}

} // namespace sumire::cli
