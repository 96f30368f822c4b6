#pragma once

#include "book/Book.h"

namespace sumire {

// The book of the question editor: it writes the data files at once and the index when it closes.
// Past the last question's record it keeps the sentinel, whose question-side offsets hold the lengths
// of the four data files, so that every question's segments end where the next record says.
class EditBook : public Book {
public:
    EditBook() = default;
    ~EditBook() override;

    // Opens the data files for reading and writing, with room for twice the questions (at least 8).
    void open(const std::string& path) override;
    void close() noexcept override;

    std::int32_t capacity() const;
    std::int32_t editIndex() const;
    // The record after the last question; only meaningful while the book is open.
    const IndexRecord& sentinel() const;

protected:
    // Puts the current lengths of the four data files into the sentinel; raises the data file's
    // code 1-4 when its length cannot be had.
    void writeSentinel();

private:
    std::int32_t m_editIndex = -1;
};

} // namespace sumire
