#pragma once

#include "book/Book.h"
#include "book/IndexRecord.h"
#include "storage/MessagePresenter.h"
#include "support/TempDir.h"

#include <memory>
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

// The code of the Book::Error that `call` raises, or -1 when it raises none.
template <typename Call> int bookErrorCode(Call&& call)
{
    try {
        call();
    } catch (const Book::Error& error) {
        return error.code;
    }
    return -1;
}

// Installed for its lifetime in place of the program's message boxes; remembers what they showed.
class RecordingPresenter : public MessagePresenter {
public:
    struct Shown {
        std::string text;
        std::string caption;
        Icon icon;
    };

    RecordingPresenter();
    ~RecordingPresenter() override;
    void show(const char* text, const char* caption, Icon icon) noexcept override;

    std::vector<Shown> shown;

private:
    MessagePresenter* m_previous;
};

enum class BookKind { Quiz, Edit };
std::unique_ptr<Book> makeBook(BookKind kind);
std::string kindName(BookKind kind);

} // namespace sumire::test
