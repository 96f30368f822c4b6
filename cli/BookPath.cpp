/*
 * Accepts a book's path by its extension and splits it at the last slash into directory and name.
 */
#include "cli/BookPath.h"

#include "cli/ToolError.h"
#include "content/AsciiCase.h"

namespace sumire::cli {

namespace {

constexpr std::string_view kExtension = ".idx";

} // namespace

const std::string& BookPath::checked(const std::string& path)
{
    // The result is the argument itself, not a copy, so it must not outlive the string passed in.
    if (!endsWithIgnoringAsciiCase(path, kExtension)) {
        throw ToolError::usage("問題集は問題情報ファイル (拡張子 .IDX) のパスで指定してください: " + path);
    }
    return path;
}

std::string BookPath::directory(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "./" : path.substr(0, slash + 1);
}

std::string BookPath::name(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    // Needs a path that passed checked, as the extension's length is cut off unseen:
    // "dir/Book.IDX" gives 12 - 4 - 4 = 4 characters, "Book".
    return path.substr(start, path.size() - kExtension.size() - start);
}

} // namespace sumire::cli
