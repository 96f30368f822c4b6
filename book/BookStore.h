#pragma once

#include "book/Book.h"
#include "book/IndexRecord.h"
#include "book/Journal.h"
#include "book/LayoutCheck.h"
#include "book/ReadAhead.h"
#include "platform/posix/File.h"
#include "platform/posix/RecordAllocator.h"
#include "storage/NoticeSink.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace sumire {

class Question;
struct SegmentPlace;

// The five files of one open book, held by no other opener from open to close, and its index in memory.
// Opening first rolls back an edit that a journal beside the book says was cut off; closing writes back the
// records whose counts changed. It is the base of the two kinds of book, QuizBook and EditBook, which differ
// in how they open it and in what they keep besides: anyone may read a book through its store, but only the
// kinds open, close and write it.
class BookStore {
public:
    // For tests: runs between finding a journal beside a book and taking the book's lock to act on it,
    // the moment at which another process may finish the edit that the journal belongs to.
    static void setJournalFoundHook(std::function<void()> hook);

    BookStore(const BookStore&) = delete;
    BookStore& operator=(const BookStore&) = delete;

    bool isOpen() const;
    std::int32_t count() const;
    std::span<const IndexRecord> records() const;
    const std::string& indexPath() const;
    bool dirty() const;
    // Opened for reading only, alongside other readers.
    bool readOnly() const;
    // The length of a data file as the store knows it: measured at open, then kept by the edits.
    std::uint64_t dataLength(DataFile file) const;

    // Raises BadQuestionIndex unless `index` names a question of the book.
    void checkIndex(std::int32_t index) const;
    // Reads both sides of question `index` into `question`; raises BadQuestionIndex for an index outside the
    // book and the file's code, TextsInvalid to SuppleInvalid, for a content that cannot be read, and
    // `question` then keeps what it held.
    void readQuestion(std::int32_t index, Question& question, Book::Pictures pictures = Book::Pictures::Decode);
    // Reads the two texts of question `index` alone into `question`, for telling questions apart; raises as
    // readQuestion does.
    void readTexts(std::int32_t index, Question& question);

protected:
    // How the five files are held.
    enum class Access {
        // Every file read only, held together with other readers: nothing is written back, not even the
        // counts.
        Shared,
        // The index read and written, the data files read only; held by no one else.
        Counts,
        // All five read and written; held by no one else.
        Edit,
    };
    // The number of record slots to keep for a book of `count` questions; never fewer than `count`.
    using SlotsFor = std::size_t (*)(std::int32_t count);

    // What the book has to tell the user goes to `notices` as it happens, from open to close.
    explicit BookStore(NoticeSink& notices) : m_notices(notices) {}
    ~BookStore();

    // Opens the book whose index file is `path`, closing any book open before, in these steps: rolling back
    // an edit that a journal beside the book proves was cut off (IndexNotFound to SuppleNotFound when a file
    // cannot be opened for it, IndexNotFound with the reason EWOULDBLOCK while another opener holds the book,
    // IndexInvalid when it cannot be put back); a journal that proves nothing, is damaged or is no regular
    // file is kept aside instead, which a Caution notice names, and the book then opens only when its layout
    // holds (IndexInvalid after a Warning notice of the fault); the index file
    // and the number of questions (IndexNotFound, IndexSizeInvalid); the records, in slotsFor(count()) slots
    // (IndexSizeInvalid, IndexInvalid); the four data files (TextsNotFound to SuppleNotFound). Leaves the
    // store closed when it raises.
    void open(const std::string& path, Access access, SlotsFor slotsFor);
    // Writes the changed records back, then forgets the records and releases the five files. A failed
    // write-back is not raised but told as a Failure notice. Safe on a closed store.
    void close() noexcept;
    // Closes without writing the index back: what is on disk no longer matches the records.
    void closeWithoutWriteBack() noexcept;

    // Sets both counts of each listed question to 0, in the given order; raises NotOpen on a closed store and
    // BadQuestionIndex at the first index outside the book, keeping the questions reset before it but not marking
    // the book changed.
    void resetCounts(std::span<const std::int32_t> indices);

    // The record slots: the first count() hold the questions' records, and the rest is room, left
    // uninitialised until a kind puts a record there. The kinds change records in place through them.
    std::span<IndexRecord> recordSlots();
    std::span<const IndexRecord> recordSlots() const;
    // Grows the slots to `size`, keeping what they hold.
    void growRecordSlots(std::size_t size);
    // Takes the first `count` slots, at most as many as there are, for the questions' records.
    void setCount(std::int32_t count);
    // Marks record `index` as changed, to be written back when the store closes.
    void markChanged(std::int32_t index);

    // Tells the user `text` through the store's sink.
    void tell(Notice::Kind kind, std::string text);

    // A data file for writing: what was read ahead of it is forgotten.
    File& dataFile(DataFile file);
    // The five files in the order of a journal, the index, then the data files, for writing.
    Journal::Files journalFiles();
    // Writes the records from `first` on into the index file in one call; lets File::Failure through.
    void writeIndexFrom(std::int32_t first);
    void setDataLength(DataFile file, std::uint64_t length);
    // Raises `code` unless the data files are laid out as the records say from record `first` on, after
    // leaving a Warning notice of the first fault found, in the words of the book's check. Lets no
    // File::Failure through: a file that cannot be read raises `code` too. So an edit refuses a damaged book
    // before it could write over another question or splice into one.
    void checkLayout(std::int32_t first, Book::Code code);

private:
    void openIndex(const std::string& path, bool shared);
    void loadRecords(std::size_t slotCount);
    void openDataFiles(File::Mode mode);
    void writeBack() noexcept;
    // The place of the segment of `file` on `side` of question `index`, up to where the next one starts.
    // Reads the segments of `files` on both sides of question `index`.
    void readFiles(std::int32_t index, Question& question, Book::Pictures pictures, std::span<const DataFile> files);
    std::string readFault(std::int32_t index, DataFile file);
    static std::string problemText(const LayoutCheck::Problem& problem);
    // The data file at fault and what is wrong in it, for the error's cause.
    static ErrorCause faultIn(const std::string& file, const std::string& what);
    SegmentPlace segmentPlace(std::int32_t index, DataFile file, bool answerSide) const;
    // The code for a data file that cannot be opened, TextsNotFound to SuppleNotFound.
    void recoverJournal(const std::string& indexPath);
    // Renames the journal at `path`, which is `why` not to be applied, out of the book's way and leaves a
    // notice of where it went; the open then goes on only for a book whose layout holds.
    void keepAside(const std::string& path, const char* why);

    std::vector<IndexRecord, RecordAllocator<IndexRecord>> m_records;
    std::int32_t m_count = 0;
    std::string m_indexPath;
    bool m_readOnly = false;
    File m_index;
    std::array<File, kDataFiles.size()> m_dataFiles;
    std::array<std::uint64_t, kDataFiles.size()> m_dataLengths{};
    std::array<ReadAhead, kDataFiles.size()> m_readAhead;
    // Records whose counts changed since the last write-back; may repeat, and may name records that an
    // edit has since written or removed.
    std::vector<std::int32_t> m_changed;
    NoticeSink& m_notices;
    // A journal was kept aside by this open.
    bool m_keptAside = false;
};

} // namespace sumire
