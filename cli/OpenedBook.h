#pragma once

#include "book/EditBook.h"
#include "cli/ConsolePresenter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sumire::cli {

// A book opened by the tool. For changing it, it is held exclusively like the program holds it, so that
// a book the program has open is refused and the program cannot open one the tool is working on; for
// reading, it is held alongside other readers only, and read-only files will do.
class OpenedBook {
public:
    enum class Access { Edit, Read };

    // Opens the book whose index file is `path`; raises the book's error, a ToolError that names the file
    // and the reason when one of its files cannot be had, or a usage ToolError for a path that names no
    // index file.
    explicit OpenedBook(const std::string& path, Access access = Access::Edit);

    EditBook& book() { return m_book; }
    // Shows the core's warnings on standard error; they make the tool fail at close.
    ConsolePresenter& presenter() { return m_presenter; }
    const std::string& path() const { return m_path; }

    // The 0-based index of the question whose number a user wrote: a usage ToolError when `number` is not
    // a number, a ToolError when the book has no such question.
    std::int32_t index(const std::string& number) const;
    // The indices of all the questions, in order.
    std::vector<std::int32_t> allIndices() const;

    // Closes the book, writing its index back when it changed; raises a ToolError (already told on
    // standard error) when that failed or when any warning was shown meanwhile. Without a call the book
    // closes all the same when destroyed.
    void close();

private:
    ConsolePresenter m_presenter;
    EditBook m_book;
    std::string m_path;
};

} // namespace sumire::cli
