#pragma once

#include "book/Book.h"
#include "book/BookStore.h"
#include "book/EditQuestion.h"
#include "book/Journal.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace sumire {

// The book of the question editor. Each add, change and remove is all or nothing: a rollback journal
// beside the book holds what puts the files back until the data files and the index are written and on
// disk. Past the last question's record it keeps the sentinel, whose question-side offsets hold the
// lengths of the four data files, so that every question's segments end where the next record says.
class EditBook : public BookStore {
public:
    class AppendRun;

    explicit EditBook(NoticeSink& notices) : BookStore(notices) {}
    ~EditBook();

    using BookStore::resetCounts;

    // Opens the book whose index file is `path`, closing any book open before, its data files for reading
    // and writing, with room for twice the questions (at least 8); raises IndexNotFound to IndexInvalid and leaves the
    // book closed when it does.
    void open(const std::string& path);
    // Opens the book for reading only, held together with other readers; its edits are refused with
    // their failure codes before anything is touched.
    void openForReading(const std::string& path);
    // Forgets the selection, writes the index back when its counts changed, then releases the five files.
    // A failed write-back is not raised but told as a Failure notice. Safe on a closed book.
    void close() noexcept;

    // Reads question `index` into the edit question, its pictures as `pictures` says, and selects it for
    // editing; raises NotOpen, NoQuestions, BadQuestionIndex or TextsInvalid to SuppleInvalid, and then
    // nothing is selected.
    EditQuestion& select(std::int32_t index, Book::Pictures pictures = Book::Pictures::Decode);
    // Appends a question with the contents of `question`, which stay the caller's. Raises NotOpen or
    // BookFull before anything is written, and AddFailed after undoing what it wrote. Many questions at once go faster,
    // and all or none, through a QuestionAppender.
    // Each edit below ends with the index file written; should it fail, the book is as before it.
    void add(const Question& question);
    // Selects question `index` without reading it, so that a question whose contents cannot be read can still
    // be deleted; the edit question stays empty. Raises NotOpen or BadQuestionIndex, and then nothing is
    // selected.
    void selectUnread(std::int32_t index);
    // Writes the contents that the change mask names into the selected question, rewriting only the data
    // files of those kinds; raises NothingSelected without a selection, ChangeFailed for any other failure (a damaged
    // record it relies on included). With an empty mask nothing happens and the question stays selected; otherwise it
    // is deselected, failure or not.
    void change();
    // New contents of one kind for sides of many questions, as one edit: `file` is rewritten from the first
    // side named on, the sides not named kept byte for byte. Clears the selection; raises NotOpen,
    // BadQuestionIndex, or ChangeFailed for any other failure, and the book is then as before.
    struct SideChange {
        std::int32_t index;
        Question::Side side;
        const QuestionSide* content;
    };
    void changeSides(DataFile file, std::vector<SideChange> changes);
    // Deletes the selected question; raises NothingSelected without a selection, RemoveFailed for any other failure (a
    // damaged record it relies on included), and the question is deselected either way.
    void remove();
    // Deletes the questions after the first `count`, last first, so that no data has to move; takes back
    // questions just appended. Raises as remove does, and the questions not yet deleted then stay.
    void removeFrom(std::int32_t count);

    // Begins a run of appends as one edit (see AppendRun), which QuestionAppender makes; raises NotOpen or
    // BookFull, or AddFailed for a book opened for reading and for a last question that does not end where the
    // files end (after a notice of the fault), and then no run is under way.
    AppendRun beginAppend();
    // `position` as an offset; raises `code` past what 32 bits can name.
    static std::uint32_t offsetOf(std::uint64_t position, Book::Code code);

    EditQuestion& editQuestion();
    const EditQuestion& editQuestion() const;
    std::int32_t capacity() const;
    std::int32_t editIndex() const;
    // The record after the last question; only meaningful while the book is open.
    const IndexRecord& sentinel() const;

private:
    struct KindChange;
    // What an edit from record `first` on puts back when it fails: the count and the records from `first`
    // to the sentinel. The sentinel holds the lengths the data files go back to.
    struct Undo {
        std::int32_t first = 0;
        std::int32_t count = 0;
        std::vector<IndexRecord> records;
    };

    void openAs(const std::string& path, Access access);
    // Closes the book without writing its index back: what is on disk no longer matches the records.
    void closeWithoutWriteBack() noexcept;
    // Puts the lengths of the four data files, as the book keeps them, into the sentinel.
    void writeSentinel();

    // Runs one edit of the files as a whole: `edit` begins the journal it is given before it touches a file
    // and leaves the records, the index file and the data files in their new state. Whatever fails, the
    // records from `first` on, the count and the changed mark are put back, the files are rolled back by
    // the journal (or, when that fails too, the book closes and leaves the journal to the next open), and
    // `code` is raised.
    template <typename Edit> void transact(std::int32_t first, Book::Code code, Edit&& edit);
    Undo undoFrom(std::int32_t first) const;
    // Puts back what `undo` saved and the files by `journal`, when it is active; when the journal cannot
    // put them back, the book closes and leaves the journal to the next open.
    void rollBack(const Undo& undo, Journal& journal) noexcept;
    // The edit of the selected question, refused with `code` for a book opened for reading, run as one
    // transaction by `edit`; the question is deselected, failure or not. Raises NothingSelected without a
    // selection.
    void editSelected(Book::Code code, void (EditBook::*edit)(Journal&));
    // Raises the codes of an add that cannot even begin: NotOpen, BookFull, or AddFailed for a book opened for
    // reading.
    void checkCanAdd() const;
    // What an edit that puts `bytes` in place of those from `start` to `end` of data file `file` does to it.
    Journal::Region rewriteRegion(DataFile file, std::uint64_t start, std::span<const std::uint8_t> bytes,
                                  std::uint64_t end) const;
    // What an edit that writes `records` from record `first` on does to an index of `oldCount` records,
    // leaving `newCount`.
    static Journal::Region indexRegion(std::int32_t first, std::span<const IndexRecord> records, std::int32_t oldCount,
                                       std::int32_t newCount);
    // Begins `journal` for an edit that does `regions` to the five files.
    void beginJournal(Journal& journal, const Journal::Regions& regions);
    // Puts the records from `first` on into the index file, cuts the files `regions` shorten and puts all five
    // on disk, then lets the journal go: the edit is done.
    void finish(Journal& journal, std::int32_t first, const Journal::Regions& regions);

    void changeSelected(Journal& journal);
    void rewriteSides(DataFile file, const std::vector<SideChange>& changes, Journal& journal);
    void planChange(DataFile file, KindChange& change);
    // Moves the offsets of `moved`, the records from the selected one on, as `change` moves their segments.
    void moveOffsets(DataFile file, const KindChange& change, std::span<IndexRecord> moved) const;
    void removeSelected(Journal& journal);
    // Does `region` to data file `file`, its tail coming back from the journal.
    void rewrite(DataFile file, const Journal::Region& region, Journal& journal);
    // The question-side offset of `file` in the record after question `index`: the sentinel's for the last.
    std::uint32_t nextQuestionOffset(std::int32_t index, DataFile file) const;
    void deselect();

    EditQuestion m_editQuestion;
    std::int32_t m_editIndex = -1;
};

// A run of appends to an EditBook as one edit: given bytes past the ends of the data files and records past the
// last question, then finished; destroyed unfinished, it is abandoned, which puts the records, the count and the
// files back as they were when it began. Nothing else may use the book while it is under way.
class EditBook::AppendRun {
public:
    AppendRun(AppendRun&& other) noexcept;
    AppendRun& operator=(AppendRun&&) = delete;
    ~AppendRun();

    // Writes `bytes` at the end of data file `file`, the first of the run after writing its journal; lets
    // File::Failure through.
    void appendBytes(DataFile file, std::span<const std::uint8_t> bytes);
    // Puts `record` after the last question, whose segments the run has written.
    void appendRecord(const IndexRecord& record);
    // Makes the run stand: writes `pending`, the rest of each data file's new bytes, and the new records, and
    // puts every file on disk; lets File::Failure through, and the run is then abandoned when it is destroyed.
    void finish(const std::array<std::span<const std::uint8_t>, kDataFiles.size()>& pending);

private:
    friend class EditBook;
    explicit AppendRun(EditBook& book);
    // Where data file `file` ended when the run began.
    std::uint64_t start(DataFile file) const;

    // Null once the run is finished or moved from.
    EditBook* m_book;
    // What its abandonment puts back, and the journal, a new one for each run.
    Undo m_undo;
    std::unique_ptr<Journal> m_journal;
};

} // namespace sumire
