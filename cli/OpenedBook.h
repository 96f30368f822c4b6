#pragma once

#include "book/EditBook.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sumire::cli {

// A book opened by the tool. For changing it, it is held exclusively like the program holds it, so that
// a book the program has open is refused and the program cannot open one the tool is working on; for
// reading, it is held alongside other readers only, and read-only files will do. It is where the book and the
// work on it tell their notices, printed on standard error as they come: cautions as warnings, warnings and
// failures as errors of the tool, which then fails at close, and information not at all, since a tool that
// succeeds says nothing.
class OpenedBook : public NoticeSink {
public:
    enum class Access { Edit, Read };

    // Opens the book whose index file is `path`; raises the book's error, a ToolError that names the file
    // and the reason when one of its files cannot be had, or a usage ToolError for a path that names no
    // index file.
    explicit OpenedBook(const std::string& path, Access access = Access::Edit);
    // Closes the book, if close() did not.
    ~OpenedBook() override;
    OpenedBook(const OpenedBook&) = delete;
    OpenedBook& operator=(const OpenedBook&) = delete;

    EditBook& book() { return m_book; }
    const std::string& path() const { return m_path; }
    // Prints `message` as an error of the tool while the work goes on; the tool then fails at close.
    void warn(const std::string& message) noexcept;

    // The 0-based index of the question whose number a user wrote: a usage ToolError when `number` is not
    // a number, a ToolError when the book has no such question.
    std::int32_t index(const std::string& number) const;
    // The indices of all the questions, in order.
    std::vector<std::int32_t> allIndices() const;

    // Closes the book, writing its index back when it changed; raises a ToolError (already told on
    // standard error) when that failed or when any warning was printed meanwhile. Without a call the book
    // closes all the same when destroyed.
    void close();

    void tell(const Notice& notice) override;

private:
    EditBook m_book;
    std::string m_path;
    bool m_failed = false;
};

} // namespace sumire::cli
