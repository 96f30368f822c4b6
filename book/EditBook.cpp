#include "book/EditBook.h"

#include "book/CompanionPaths.h"
#include "book/ContentSegments.h"
#include "book/QuestionAppender.h"
#include "storage/MemoryWriter.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace sumire {

namespace {

constexpr std::size_t kMinimumCapacity = 8;
constexpr std::uint32_t kItemCapacity = 8192;

// The result always exceeds the count, which leaves a slot for the sentinel: 0 or 3 questions get
// 8 slots, 100 get 200.
std::size_t editingSlots(std::int32_t count)
{
    return std::max(2 * static_cast<std::size_t>(count), kMinimumCapacity);
}

} // namespace

// How one kind's data file changes: the bytes from `start` to `end` give way to `bytes`. The question
// side's answer offset moves by `questionDelta`, the later questions by `totalDelta` (both modulo 2^32,
// as the offsets are).
struct EditBook::KindChange {
    bool touched = false;
    // Both positions refer to the file as it was before the edit. Equal positions would mean a
    // pure insertion.
    std::uint32_t start = 0;
    std::uint32_t end = 0;
    MemoryWriter bytes;
    std::uint32_t questionDelta = 0;
    std::uint32_t totalDelta = 0;
};

// Offsets in a book are 32-bit: a data file may not grow past what they can name.
std::uint32_t EditBook::offsetOf(std::uint64_t position, Book::Code code)
{
    // UINT32_MAX itself still passes. The check comes before the cast, which would otherwise wrap
    // a larger position to a small, plausible offset.
    if (position > UINT32_MAX) {
        throw Book::Error(code);
    }
    return static_cast<std::uint32_t>(position);
}

EditBook::~EditBook()
{
    close();
}

void EditBook::open(const std::string& path)
{
    openAs(path, Access::Edit);
}

void EditBook::openForReading(const std::string& path)
{
    openAs(path, Access::Shared);
}

void EditBook::openAs(const std::string& path, Access access)
{
    close();
    BookStore::open(path, access, editingSlots);
    writeSentinel();
}

void EditBook::close() noexcept
{
    deselect();
    BookStore::close();
}

void EditBook::closeWithoutWriteBack() noexcept
{
    deselect();
    BookStore::closeWithoutWriteBack();
}

EditQuestion& EditBook::select(std::int32_t index, Book::Pictures pictures)
{
    try {
        if (!isOpen()) {
            throw Book::Error(Book::NotOpen);
        }
        if (count() == 0) {
            throw Book::Error(Book::NoQuestions);
        }
        readQuestion(index, m_editQuestion, pictures);
        // Set only after the read succeeded. A Book::Error on the way clears both the index and a
        // half-read question, so the two never disagree.
        m_editIndex = index;
    } catch (const Book::Error&) {
        deselect();
        throw;
    }
    return m_editQuestion;
}

void EditBook::selectUnread(std::int32_t index)
{
    deselect();
    if (!isOpen()) {
        throw Book::Error(Book::NotOpen);
    }
    checkIndex(index);
    m_editIndex = index;
}

template <typename Edit> void EditBook::transact(std::int32_t first, Book::Code code, Edit&& edit)
{
    // The copy is taken outside the try block: if it fails, nothing has changed yet and there is
    // nothing to roll back.
    const Undo undo = undoFrom(first);
    Journal journal;
    try {
        Book::platformCall(code, [&] { edit(journal); });
    } catch (...) {
        rollBack(undo, journal);
        Book::rethrowAs(code);
    }
}

EditBook::Undo EditBook::undoFrom(std::int32_t first) const
{
    const auto table = recordSlots();
    return {first, count(), std::vector<IndexRecord>(table.begin() + first, table.begin() + count() + 1)};
}

void EditBook::rollBack(const Undo& undo, Journal& journal) noexcept
{
    std::ranges::copy(undo.records, recordSlots().begin() + undo.first);
    setCount(undo.count);
    for (const DataFile file : kDataFiles) {
        setDataLength(file, sentinel().questionOffset(file));
    }
    if (journal.active()) {
        try {
            journal.rollBack(journalFiles());
        } catch (const File::Failure&) {
            closeWithoutWriteBack();
        }
    } else if (journal.leftBehind()) {
        closeWithoutWriteBack();
    }
}

Journal::Region EditBook::rewriteRegion(DataFile file, std::uint64_t start, std::span<const std::uint8_t> bytes,
                                        std::uint64_t end) const
{
    const std::uint64_t length = dataLength(file);
    Journal::Region region{length, start + bytes.size() + (length - end), start, start, {{bytes}}};
    if (end < length) {
        region.parts.push_back({{}, end, length});
    }
    return region;
}

Journal::Region EditBook::indexRegion(std::int32_t first, std::span<const IndexRecord> records, std::int32_t oldCount,
                                      std::int32_t newCount)
{
    const std::uint64_t before = static_cast<std::uint64_t>(oldCount) * IndexRecord::kSize;
    const std::uint64_t from = static_cast<std::uint64_t>(first) * IndexRecord::kSize;
    return {before,
            static_cast<std::uint64_t>(newCount) * IndexRecord::kSize,
            from,
            from,
            {{{reinterpret_cast<const std::uint8_t*>(records.data()), records.size_bytes()}}}};
}

void EditBook::beginJournal(Journal& journal, const Journal::Regions& regions)
{
    // The records before the index's region are the index file's bytes, unless counts changed since are
    // still to be written back; only then are they read back from the file.
    std::optional<std::span<const std::uint8_t>> indexBefore;
    if (!dirty()) {
        indexBefore.emplace(reinterpret_cast<const std::uint8_t*>(records().data()), regions[0].from);
    }
    journal.begin(journalPath(indexPath()), journalFiles(), regions, indexBefore);
}

// A file the edit cuts is cut only once its new bytes are on disk, so that a cut file tells a finished
// rewrite; then every file goes to disk before the journal goes.
void EditBook::finish(Journal& journal, std::int32_t first, const Journal::Regions& regions)
{
    writeIndexFrom(first);
    writeSentinel();
    const Journal::Files files = journalFiles();
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (regions[i].after < regions[i].before) {
            files[i]->flush();
        }
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (regions[i].after < regions[i].before) {
            files[i]->truncate(regions[i].after);
        }
        files[i]->flush();
    }
    journal.commit();
}

void EditBook::add(const Question& question)
{
    QuestionAppender appender(*this);
    appender.add(question);
    appender.commit();
}

EditBook::AppendRun EditBook::beginAppend()
{
    checkCanAdd();
    // An add writes only past the last question, which must end where the files end.
    Book::platformCall(Book::AddFailed, [&] { checkLayout(std::max(count() - 1, 0), Book::AddFailed); });
    return AppendRun(*this);
}

EditBook::AppendRun::AppendRun(EditBook& book)
    : m_book(&book),
      m_undo(book.undoFrom(book.count())),
      m_journal(std::make_unique<Journal>())
{
}

EditBook::AppendRun::AppendRun(AppendRun&& other) noexcept
    : m_book(std::exchange(other.m_book, nullptr)),
      m_undo(std::move(other.m_undo)),
      m_journal(std::move(other.m_journal))
{
}

EditBook::AppendRun::~AppendRun()
{
    if (m_book != nullptr) {
        m_book->rollBack(m_undo, *m_journal);
    }
}

// The first bytes of a run that goes to the files before its end need a journal first. It knows no more than
// where each data file ends: the index stays as it is until the run's end, and a data file is cut back to
// where the index's questions end.
void EditBook::AppendRun::appendBytes(DataFile file, std::span<const std::uint8_t> bytes)
{
    if (!m_journal->active()) {
        Journal::Regions regions{Journal::untouched(static_cast<std::uint64_t>(m_undo.count) * IndexRecord::kSize)};
        for (const DataFile kind : kDataFiles) {
            const std::uint64_t length = start(kind);
            regions[static_cast<std::size_t>(kind) + 1] = {length, Journal::kOpen, length, length, {}};
        }
        m_book->beginJournal(*m_journal, regions);
    }
    const std::uint64_t end = m_book->dataLength(file);
    m_book->dataFile(file).writeAt(bytes.data(), bytes.size(), end);
    m_book->setDataLength(file, end + bytes.size());
}

std::uint64_t EditBook::AppendRun::start(DataFile file) const
{
    return m_undo.records.back().questionOffset(file);
}

void EditBook::AppendRun::appendRecord(const IndexRecord& record)
{
    const auto slot = static_cast<std::size_t>(m_book->count());
    if (slot + 1 == m_book->recordSlots().size()) {
        m_book->growRecordSlots(2 * m_book->recordSlots().size());
    }
    m_book->recordSlots()[slot] = record;
    m_book->setCount(m_book->count() + 1);
}

// The run's end knows everything it writes: the data it holds yet and the new records. The data that went
// to the files before goes to disk first, and the journal that knows the rest takes the place of the one that
// did not.
void EditBook::AppendRun::finish(const std::array<std::span<const std::uint8_t>, kDataFiles.size()>& pending)
{
    EditBook& book = *m_book;
    const std::int32_t first = m_undo.first;
    Journal::Regions regions{
        indexRegion(first, book.records().subspan(static_cast<std::size_t>(first)), first, book.count())};
    for (const DataFile file : kDataFiles) {
        const std::size_t i = static_cast<std::size_t>(file);
        const std::uint64_t from = start(file);
        const std::uint64_t settled = book.dataLength(file);
        if (settled > from) {
            book.dataFile(file).flush();
        }
        regions[i + 1] = {from, settled + pending[i].size(), from, settled, {{pending[i]}}};
    }
    book.beginJournal(*m_journal, regions);
    for (const DataFile file : kDataFiles) {
        book.rewrite(file, regions[static_cast<std::size_t>(file) + 1], *m_journal);
    }
    book.finish(*m_journal, first, regions);
    m_book = nullptr;
}

void EditBook::checkCanAdd() const
{
    if (!isOpen()) {
        throw Book::Error(Book::NotOpen);
    }
    // Tested before the read-only state: a full book opened for reading reports BookFull, not
    // AddFailed.
    if (count() >= Book::kMaxQuestions) {
        throw Book::Error(Book::BookFull);
    }
    if (readOnly()) {
        throw Book::Error(Book::AddFailed);
    }
}

void EditBook::change()
{
    if (m_editIndex != -1 && m_editQuestion.changeMask == 0) {
        return;
    }
    editSelected(Book::ChangeFailed, &EditBook::changeSelected);
}

void EditBook::editSelected(Book::Code code, void (EditBook::*edit)(Journal&))
{
    if (m_editIndex == -1) {
        throw Book::Error(Book::NothingSelected);
    }
    try {
        if (readOnly()) {
            throw Book::Error(code);
        }
        transact(m_editIndex, code, [&](Journal& journal) { (this->*edit)(journal); });
    } catch (const Book::Error&) {
        deselect();
        throw;
    }
    deselect();
}

// All kinds are planned before any file is touched, the new records too, which the journal sums; the records
// move only once every file is rewritten.
void EditBook::changeSelected(Journal& journal)
{
    checkLayout(m_editIndex, Book::ChangeFailed);
    std::array<KindChange, kDataFiles.size()> changes;
    Journal::Regions regions;
    const auto table = recordSlots();
    std::vector<IndexRecord> moved(table.begin() + m_editIndex, table.begin() + count());
    for (const DataFile file : kDataFiles) {
        const std::size_t i = static_cast<std::size_t>(file);
        KindChange& change = changes[i];
        planChange(file, change);
        regions[i + 1] = change.touched
                             ? rewriteRegion(file, change.start,
                                             std::span(change.bytes.GetBuffer(), change.bytes.GetSize()), change.end)
                             : Journal::untouched(dataLength(file));
        moveOffsets(file, change, moved);
    }
    regions[0] = indexRegion(m_editIndex, moved, count(), count());
    beginJournal(journal, regions);
    for (const DataFile file : kDataFiles) {
        if (changes[static_cast<std::size_t>(file)].touched) {
            rewrite(file, regions[static_cast<std::size_t>(file) + 1], journal);
        }
    }
    std::ranges::copy(moved, table.begin() + m_editIndex);
    finish(journal, m_editIndex, regions);
}

// Stores the new segments of one kind in memory and works out the region they replace. Everything that
// can fail without touching the files fails here, before any data file is rewritten: a content that will
// not store, a record that does not match its data file, a file that would outgrow 32-bit offsets.
void EditBook::planChange(DataFile file, KindChange& change)
{
    const bool questionSide =
        (m_editQuestion.changeMask & EditQuestion::changeBit(file, Question::Side::Question)) != 0;
    const bool answerSide = (m_editQuestion.changeMask & EditQuestion::changeBit(file, Question::Side::Answer)) != 0;
    if (!questionSide && !answerSide) {
        return;
    }
    const std::uint64_t length = dataLength(file);
    const IndexRecord& record = records()[static_cast<std::size_t>(m_editIndex)];
    const std::uint32_t q = record.questionOffset(file);
    const std::uint32_t a = record.answerOffset(file);
    const std::uint32_t next = nextQuestionOffset(m_editIndex, file);
    change.touched = true;
    change.bytes.Open(kItemCapacity);
    change.start = a;
    change.end = a;
    if (questionSide) {
        writeSegment(change.bytes, file, m_editQuestion.questionSide);
        change.start = q;
        change.questionDelta = change.bytes.GetSize() - (a - q);
    }
    change.totalDelta = change.questionDelta;
    if (answerSide) {
        writeSegment(change.bytes, file, m_editQuestion.answerSide);
        change.end = next;
        change.totalDelta = change.bytes.GetSize() - (change.end - change.start);
    }
    offsetOf(length - (change.end - change.start) + change.bytes.GetSize(), Book::ChangeFailed);
}

// The new bytes overwrite the file from the region's start and what followed the region comes back after
// them from the journal, which saved the file from there on; the edit's end cuts the file when it got
// shorter. Each 512-byte block of the file is written by one call, so that a torn write leaves every block
// old or new. Overwriting keeps the file's blocks where they are instead of freeing and taking them again.
void EditBook::rewrite(DataFile file, const Journal::Region& region, Journal& journal)
{
    Journal::writeParts(journal.file(), journal.savedOffset(static_cast<std::size_t>(file) + 1), region,
                        dataFile(file));
    setDataLength(file, region.after);
}

void EditBook::moveOffsets(DataFile file, const KindChange& change, std::span<IndexRecord> moved) const
{
    if (!change.touched) {
        return;
    }
    moved[0].answerOffset(file) += change.questionDelta;
    for (IndexRecord& record : moved.subspan(1)) {
        record.questionOffset(file) += change.totalDelta;
        record.answerOffset(file) += change.totalDelta;
    }
}

void EditBook::changeSides(DataFile file, std::vector<SideChange> changes)
{
    deselect();
    if (!isOpen()) {
        throw Book::Error(Book::NotOpen);
    }
    if (changes.empty()) {
        return;
    }
    for (const SideChange& change : changes) {
        checkIndex(change.index);
    }
    if (readOnly()) {
        throw Book::Error(Book::ChangeFailed);
    }
    const auto place = [](const SideChange& change) {
        return 2 * static_cast<std::int64_t>(change.index) + (change.side == Question::Side::Answer ? 1 : 0);
    };
    std::ranges::sort(changes, {}, place);
    transact(changes.front().index, Book::ChangeFailed,
             [&](Journal& journal) { rewriteSides(file, changes, journal); });
}

// The new segments are made in memory before any file is touched, and the new records; the file is then
// written from the first changed side on, the new segments from memory and the others from the journal,
// which saved the file from there on.
void EditBook::rewriteSides(DataFile file, const std::vector<SideChange>& changes, Journal& journal)
{
    const std::int32_t first = changes.front().index;
    checkLayout(first, Book::ChangeFailed);
    const auto slots = recordSlots();
    const std::vector<IndexRecord> before(slots.begin() + first, slots.begin() + count() + 1);
    const auto sideStart = [&](std::int32_t index, Question::Side side) {
        const IndexRecord& record = before[static_cast<std::size_t>(index - first)];
        return side == Question::Side::Question ? record.questionOffset(file) : record.answerOffset(file);
    };
    const auto sideEnd = [&](std::int32_t index, Question::Side side) {
        return side == Question::Side::Question ? sideStart(index, Question::Side::Answer)
                                                : sideStart(index + 1, Question::Side::Question);
    };
    std::vector<MemoryWriter> segments(changes.size());
    for (std::size_t k = 0; k < changes.size(); ++k) {
        segments[k].Open(kItemCapacity);
        writeSegment(segments[k], file, *changes[k].content);
    }

    const std::uint32_t start = sideStart(first, changes.front().side);
    Journal::Region region{dataLength(file), 0, start, start, {}};
    std::vector<IndexRecord> moved(before.begin(), before.end() - 1);
    std::uint64_t position = start;
    std::size_t next = 0;
    for (std::int32_t i = first; i < count(); ++i) {
        for (const Question::Side side : {Question::Side::Question, Question::Side::Answer}) {
            if (i == first && side == Question::Side::Question && changes.front().side == Question::Side::Answer) {
                continue; // it lies before the part rewritten
            }
            IndexRecord& record = moved[static_cast<std::size_t>(i - first)];
            (side == Question::Side::Question ? record.questionOffset(file) : record.answerOffset(file)) =
                static_cast<std::uint32_t>(position);
            if (next < changes.size() && changes[next].index == i && changes[next].side == side) {
                const MemoryWriter& segment = segments[next++];
                region.parts.push_back({{segment.GetBuffer(), segment.GetSize()}});
                position += segment.GetSize();
                continue;
            }
            // Neighbouring old sides move as one part.
            if (!region.parts.empty() && region.parts.back().oldTo == sideStart(i, side) &&
                region.parts.back().oldTo != region.parts.back().oldFrom) {
                region.parts.back().oldTo = sideEnd(i, side);
            } else {
                region.parts.push_back({{}, sideStart(i, side), sideEnd(i, side)});
            }
            position += sideEnd(i, side) - sideStart(i, side);
        }
    }
    region.after = offsetOf(position, Book::ChangeFailed);
    Journal::Regions regions{indexRegion(first, moved, count(), count())};
    for (const DataFile kind : kDataFiles) {
        regions[static_cast<std::size_t>(kind) + 1] = kind == file ? region : Journal::untouched(dataLength(kind));
    }
    beginJournal(journal, regions);
    rewrite(file, region, journal);
    std::ranges::copy(moved, slots.begin() + first);
    finish(journal, first, regions);
}

void EditBook::removeFrom(std::int32_t count)
{
    // A negative count acts as zero. Each pass is an edit with its own journal, so a failure keeps
    // the deletions already made.
    while (this->count() > std::max(count, 0)) {
        select(this->count() - 1);
        remove();
    }
}

void EditBook::remove()
{
    editSelected(Book::RemoveFailed, &EditBook::removeSelected);
}

// Every file is checked before the first is rewritten; the records move only once all four are.
void EditBook::removeSelected(Journal& journal)
{
    const std::int32_t i = m_editIndex;
    const IndexRecord& record = records()[static_cast<std::size_t>(i)];
    checkLayout(i, Book::RemoveFailed);
    const auto table = recordSlots();
    std::vector<IndexRecord> moved(table.begin() + i + 1, table.begin() + count());
    Journal::Regions regions;
    for (const DataFile file : kDataFiles) {
        const std::uint32_t start = record.questionOffset(file);
        const std::uint32_t end = nextQuestionOffset(i, file);
        regions[static_cast<std::size_t>(file) + 1] = rewriteRegion(file, start, {}, end);
        for (IndexRecord& later : moved) {
            later.questionOffset(file) -= end - start;
            later.answerOffset(file) -= end - start;
        }
    }
    regions[0] = indexRegion(i, moved, count(), count() - 1);
    beginJournal(journal, regions);
    for (const DataFile file : kDataFiles) {
        rewrite(file, regions[static_cast<std::size_t>(file) + 1], journal);
    }
    std::ranges::copy(moved, table.begin() + i);
    setCount(count() - 1);
    finish(journal, i, regions);
}

std::uint32_t EditBook::nextQuestionOffset(std::int32_t index, DataFile file) const
{
    return recordSlots()[static_cast<std::size_t>(index) + 1].questionOffset(file);
}

void EditBook::deselect()
{
    m_editQuestion.clear();
    m_editIndex = -1;
}

EditQuestion& EditBook::editQuestion()
{
    return m_editQuestion;
}

const EditQuestion& EditBook::editQuestion() const
{
    return m_editQuestion;
}

std::int32_t EditBook::capacity() const
{
    return static_cast<std::int32_t>(recordSlots().size());
}

std::int32_t EditBook::editIndex() const
{
    return m_editIndex;
}

const IndexRecord& EditBook::sentinel() const
{
    const auto table = recordSlots();
    if (static_cast<std::size_t>(count()) >= table.size()) {
        throw std::out_of_range("a closed book has no sentinel");
    }
    return table[static_cast<std::size_t>(count())];
}

void EditBook::writeSentinel()
{
    IndexRecord& sentinel = recordSlots()[static_cast<std::size_t>(count())];
    sentinel = IndexRecord{};
    for (const DataFile file : kDataFiles) {
        sentinel.questionOffset(file) = static_cast<std::uint32_t>(dataLength(file));
    }
}

} // namespace sumire
