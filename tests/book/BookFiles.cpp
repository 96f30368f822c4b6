/*
 * Sets up one book on disk for the tests and puts both kinds of book behind one interface.
 * BookFiles writes an index and its data files, then reports which exist and which cannot be
 * opened exclusively. indexBytes and sampleRecords supply content for the index. makeBook wraps a
 * QuizBook or an EditBook in BookOfKind, which passes calls on to the book and collects its
 * notices, so that one test can run against either.
 */
#include "BookFiles.h"

#include "book/CompanionPaths.h"
#include "book/EditBook.h"
#include "book/QuizBook.h"
#include "platform/posix/File.h"

namespace sumire::test {

BookFiles::BookFiles(const std::vector<IndexRecord>& records, const std::vector<std::size_t>& dataLengths)
    : m_index(m_dir.file("TANGO.IDX"))
{
    writeFile(m_index, indexBytes(records));
    for (const DataFile file : kDataFiles) {
        // `at` throws when fewer lengths are given than there are data files.
        writeFile(data(file), Bytes(dataLengths.at(static_cast<std::size_t>(file)), 0xA5));
    }
}

std::string BookFiles::data(DataFile file) const
{
    return companionPaths(m_index)[static_cast<std::size_t>(file)];
}

std::vector<std::string> BookFiles::existing() const
{
    std::vector<std::string> paths;
    if (fileExists(m_index)) {
        paths.push_back(m_index);
    }
    for (const DataFile file : kDataFiles) {
        if (fileExists(data(file))) {
            paths.push_back(data(file));
        }
    }
    return paths;
}

std::vector<std::string> BookFiles::held() const
{
    std::vector<std::string> paths;
    for (const std::string& path : existing()) {
        try {
            // The temporary File is gone at the end of the statement, so the check itself keeps
            // nothing open. Any File::Failure counts as held.
            File(path, File::Mode::Read, File::Share::Exclusive);
        } catch (const File::Failure&) {
            paths.push_back(path);
        }
    }
    return paths;
}

Bytes indexBytes(const std::vector<IndexRecord>& records)
{
    Bytes bytes(records.size() * IndexRecord::kSize);
    IndexRecord::encode(records, bytes);
    return bytes;
}

std::vector<IndexRecord> sampleRecords(std::size_t count)
{
    std::vector<IndexRecord> records(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        IndexRecord& record = records[i];
        record.rightCount = 10 + i;
        record.askedCount = 20 + i;
        // Record 2, for example, has its question at 200 and its answer at 250, the same in each
        // data file.
        for (const DataFile file : kDataFiles) {
            record.questionOffset(file) = 100 * i;
            record.answerOffset(file) = 100 * i + 50;
        }
    }
    return records;
}

namespace {

template <typename Kind> class BookOfKind final : public AnyBook {
public:
    void open(const std::string& path) override { m_book.open(path); }
    void close() override { m_book.close(); }
    bool isOpen() const override { return m_book.isOpen(); }
    std::int32_t count() const override { return m_book.count(); }
    std::span<const IndexRecord> records() const override { return m_book.records(); }
    const std::string& indexPath() const override { return m_book.indexPath(); }
    bool dirty() const override { return m_book.dirty(); }
    void resetCounts(std::span<const std::int32_t> indices) override { m_book.resetCounts(indices); }
    std::vector<Notice> takeNotices() override { return m_notices.take(); }

private:
    // Declared before m_book, which is built with it, so that the log is there first and destroyed
    // last.
    NoticeLog m_notices;
    Kind m_book{m_notices};
};

} // namespace

std::unique_ptr<AnyBook> makeBook(BookKind kind)
{
    if (kind == BookKind::Quiz) {
        return std::make_unique<BookOfKind<QuizBook>>();
    }
    return std::make_unique<BookOfKind<EditBook>>();
}

std::string kindName(BookKind kind)
{
    return kind == BookKind::Quiz ? "Quiz" : "Edit";
}

} // namespace sumire::test
