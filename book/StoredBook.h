#pragma once

#include "book/Book.h"
#include "book/BookStore.h"
#include "book/Question.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace sumire {

// What the quiz's book and the editor's book share: the store of the five files, and what it says and does
// as BookStore describes it. Opening and closing are each book's own.
class StoredBook {
public:
    StoredBook(const StoredBook&) = delete;
    StoredBook& operator=(const StoredBook&) = delete;

    bool isOpen() const;
    std::int32_t count() const;
    std::span<const IndexRecord> records() const;
    const std::string& indexPath() const;
    bool dirty() const;
    bool readOnly() const;
    // What the book has to tell the user since the last call, oldest first: see BookNotice.
    std::vector<BookNotice> takeNotices();
    void resetCounts(std::span<const std::int32_t> indices);
    void readQuestion(std::int32_t index, Question& question, Book::Pictures pictures = Book::Pictures::Decode);
    void readTexts(std::int32_t index, Question& question);

protected:
    StoredBook() = default;
    ~StoredBook() = default;

    BookStore m_store;
};

} // namespace sumire
