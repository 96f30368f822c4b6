#pragma once

#include "book/Book.h"
#include "book/IndexRecord.h"
#include "storage/NoticeLog.h"
#include "support/TempDir.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace sumire::test {

// The five files of one book, TANGO.IDX and its data files, in a fresh directory.
class BookFiles {
public:
    // An index of `records` and data files of the given lengths (texts, images, sounds, supplementary).
    explicit BookFiles(const std::vector<IndexRecord>& records = {},
                       const std::vector<std::size_t>& dataLengths = {0, 0, 0, 0});

    const std::string& index() const { return m_index; }
    std::string data(DataFile file) const;
    // The paths of those of the five files that exist.
    std::vector<std::string> existing() const;
    // Those existing files that a new exclusive opener cannot open.
    std::vector<std::string> held() const;
    bool released() const { return held().empty(); }

private:
    TempDir m_dir;
    std::string m_index;
};

Bytes indexBytes(const std::vector<IndexRecord>& records);

// Records whose counts and offsets all differ, laid out as a book would have them.
std::vector<IndexRecord> sampleRecords(std::size_t count);

// The code of the Book::Error that `call` raises, or none when it raises none.
template <typename Call> std::optional<Book::Code> bookErrorCode(Call&& call)
{
    try {
        call();
    } catch (const Book::Error& error) {
        return error.kind();
    }
    return std::nullopt;
}

enum class BookKind { Quiz, Edit };

// A book of either kind behind the calls that both kinds have, for the tests of what they do alike.
class AnyBook {
public:
    virtual ~AnyBook() = default;
    virtual void open(const std::string& path) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual std::int32_t count() const = 0;
    virtual std::span<const IndexRecord> records() const = 0;
    virtual const std::string& indexPath() const = 0;
    virtual bool dirty() const = 0;
    virtual void resetCounts(std::span<const std::int32_t> indices) = 0;
    // What the book told since last asked.
    virtual std::vector<Notice> takeNotices() = 0;
};

std::unique_ptr<AnyBook> makeBook(BookKind kind);
std::string kindName(BookKind kind);

} // namespace sumire::test
