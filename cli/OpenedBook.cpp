#include "cli/OpenedBook.h"

#include "cli/BookPath.h"
#include "cli/ToolError.h"

#include <charconv>
#include <filesystem>
#include <numeric>

namespace sumire::cli {

OpenedBook::OpenedBook(const std::string& path) : m_path(BookPath::checked(path))
{
    try {
        m_book.open(path);
    } catch (const Book::Error& error) {
        // The book's own text says the index file is missing; when it is there, say what else it can be.
        std::error_code ignored;
        if (error.code == Book::IndexNotFound && std::filesystem::is_regular_file(path, ignored)) {
            throw ToolError{std::string(error.message) + "\n(" + path +
                            " は、すみれ舎か他の sumire-book が開いているか、読み書きできません。)"};
        }
        throw;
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
