#pragma once

#include "book/IndexRecord.h"
#include "book/Journal.h"
#include "book/ReadAhead.h"
#include "platform/posix/File.h"
#include "platform/posix/RecordAllocator.h"
#include "storage/Error.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace sumire {

class Question;
struct SegmentPlace;

// One open question book: its index in memory and its five files, held by no other opener from open to
// close. The two kinds, QuizBook and EditBook, differ in how they open and what they keep besides.
class Book {
public:
    struct Error : sumire::Error {
        explicit Error(std::int32_t code, int reason = 0, std::string file = {});
        // The system's error number behind the failure (a file in use, a full disk), 0 when none is, and
        // the file it came from, when one is to blame.
        int reason = 0;
        std::string file;
    };

    enum Code : std::int32_t {
        IndexNotFound = 0,
        TextsNotFound = 1,
        ImagesNotFound = 2,
        SoundsNotFound = 3,
        SuppleNotFound = 4,
        IndexSizeInvalid = 5,
        IndexInvalid = 6,
        TextsInvalid = 7,
        ImagesInvalid = 8,
        SoundsInvalid = 9,
        SuppleInvalid = 10,
        NotOpen = 11,
        NoQuestions = 12,
        AllAsked = 13,
        NoCondition = 14,
        AddFailed = 15,
        WriteFailed = 16,
        BadQuestionIndex = 17,
        NothingSelected = 18,
        RemoveFailed = 19,
        ChangeFailed = 20,
        BookFull = 21,
    };

    // How a question's pictures are read: decoded for showing; kept as stored, for telling their size
    // and writing them out unchanged, never for drawing (Image::LoadStored); or measured, for telling their
    // size only, from no more of the stored bytes than their headers (Image::LoadMeasured).
    enum class Pictures { Decode, Stored, Measured };

    // The most questions a book holds; an index that claims more is damaged.
    static constexpr std::int32_t kMaxQuestions = 32766;

    Book() = default;
    virtual ~Book();
    Book(const Book&) = delete;
    Book& operator=(const Book&) = delete;

    // Opens the book whose index file is `path`, closing any book open before; raises codes 0-6 and
    // leaves the book closed when it does.
    virtual void open(const std::string& path) = 0;
    // Writes the index back when it changed, then forgets the records and releases the five files.
    // A failed write-back is shown to the user, not raised. Safe on a closed book.
    virtual void close() noexcept;

    // For tests: runs between finding a journal beside a book and taking the book's lock to act on it,
    // the moment at which another process may finish the edit that the journal belongs to.
    static void setJournalFoundHook(std::function<void()> hook);

    bool isOpen() const;
    std::int32_t count() const;
    std::span<const IndexRecord> records() const;
    const std::string& indexPath() const;
    bool dirty() const;
    // Opened for reading only, alongside other readers: nothing is written back, not even the counts.
    bool readOnly() const;

    // Sets both counts of each listed question to 0, in the given order; raises 11 on a closed book and
    // 17 at the first index outside the book, keeping the questions reset before it but not marking
    // the book changed.
    void resetCounts(std::span<const std::int32_t> indices);

    // Reads both sides of question `index` into `question`; raises 17 for an index outside the book and
    // the file's code 7-10 for a content that cannot be read, and `question` then keeps what it held.
    void readQuestion(std::int32_t index, Question& question, Pictures pictures = Pictures::Decode);

protected:
    // Runs one platform file call and turns its failure into the book error `code`.
    template <typename Call> static auto platformCall(Code code, Call&& call) -> decltype(call())
    {
        try {
            return call();
        } catch (const File::Failure& failure) {
            throw Error(code, failure.error, failure.path);
        }
    }

    // Called in a catch block: raises `code` for whatever was caught, keeping the reason and the file of a
    // book error.
    [[noreturn]] static void rethrowAs(Code code);

    // The steps of an open, in their order: rolling back an edit that a journal beside the book says was
    // cut off (codes 0-4 when a file cannot be opened for it, 0 with the reason EWOULDBLOCK while another
    // opener holds the book, 6 when it cannot be put back or is kept aside as damaged or another book's);
    // the index file
    // and the number of questions (codes 0, 5);
    // the records, in an array of `capacity` (at least count()) records (codes 5, 6); the four data
    // files (codes 1-4).
    // With `readOnly` every file is opened for reading and held together with other readers only.
    void openIndex(const std::string& path, bool readOnly = false);
    void loadRecords(std::size_t capacity);
    void openDataFiles(File::Mode mode);

    // The code for a data file that cannot be opened (1-4).
    static Code notFoundCode(DataFile file);
    // Raises 17 unless `index` names a question of the book.
    void checkIndex(std::int32_t index) const;
    // A data file for writing: what was read ahead of it is forgotten.
    File& dataFile(DataFile file);
    File& indexFile();
    // The five files in the order of a journal, the index, then the data files, for writing.
    Journal::Files bookFiles();
    // Writes the records from `first` on into the index file in one call; lets File::Failure through.
    void writeIndexFrom(std::int32_t first);
    // Marks record `index` as changed, to be written back when the book closes.
    void markChanged(std::int32_t index);
    // The length of a data file as the book knows it: measured at open, then kept by the edits.
    std::uint64_t dataLength(DataFile file) const;
    void setDataLength(DataFile file, std::uint64_t length);
    // Closes the book without writing its index back: what is on disk no longer matches the records.
    void closeWithoutWriteBack() noexcept;

    // Never shorter than m_count; the kinds may keep more records than questions. Room past the records
    // read is left uninitialised until a kind puts a record there.
    std::vector<IndexRecord, RecordAllocator<IndexRecord>> m_records;
    std::int32_t m_count = 0;

private:
    void writeBack() noexcept;
    // The place of the segment of `file` on `side` of question `index`, up to where the next one starts.
    SegmentPlace segmentPlace(std::int32_t index, DataFile file, bool answerSide) const;
    static void recoverJournal(const std::string& indexPath);
    // Renames the journal at `path`, which is `why` not to be applied, out of the book's way, tells the user
    // where it went, and raises 6.
    [[noreturn]] static void keepAside(const std::string& path, const char* why);

    std::string m_indexPath;
    bool m_readOnly = false;
    File m_index;
    std::array<File, kDataFiles.size()> m_dataFiles;
    std::array<std::uint64_t, kDataFiles.size()> m_dataLengths{};
    std::array<ReadAhead, kDataFiles.size()> m_readAhead;
    // Records whose counts changed since the last write-back; may repeat, and may name records that an
    // edit has since written or removed.
    std::vector<std::int32_t> m_changed;
};

} // namespace sumire
