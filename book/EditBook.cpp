#include "book/EditBook.h"

#include "book/CompanionPaths.h"
#include "book/ContentSegments.h"
#include "book/LayoutCheck.h"
#include "book/QuestionAppender.h"
#include "book/QuestionNumber.h"
#include "storage/MemoryWriter.h"

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <vector>

namespace sumire {

namespace {

constexpr std::size_t kMinimumCapacity = 8;
constexpr std::uint32_t kItemCapacity = 8192;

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
    std::uint32_t start = 0;
    std::uint32_t end = 0;
    MemoryWriter bytes;
    std::uint32_t questionDelta = 0;
    std::uint32_t totalDelta = 0;
};

// Offsets in a book are 32-bit: a data file may not grow past what they can name.
std::uint32_t EditBook::offsetOf(std::uint64_t position, Book::Code code)
{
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
    openAs(path, BookStore::Access::Edit);
}

void EditBook::openForReading(const std::string& path)
{
    openAs(path, BookStore::Access::Shared);
}

void EditBook::openAs(const std::string& path, BookStore::Access access)
{
    close();
    m_store.open(path, access, editingSlots);
    writeSentinel();
}

void EditBook::close() noexcept
{
    deselect();
    m_store.close();
}

void EditBook::closeWithoutWriteBack() noexcept
{
    deselect();
    m_store.closeWithoutWriteBack();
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
    m_store.checkIndex(index);
    m_editIndex = index;
}

template <typename Edit> void EditBook::transact(std::int32_t first, Book::Code code, Edit&& edit)
{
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
    const auto table = m_store.recordSlots();
    return {first, count(), std::vector<IndexRecord>(table.begin() + first, table.begin() + count() + 1)};
}

void EditBook::rollBack(const Undo& undo, Journal& journal) noexcept
{
    std::ranges::copy(undo.records, m_store.recordSlots().begin() + undo.first);
    m_store.setCount(undo.count);
    for (const DataFile file : kDataFiles) {
        m_store.setDataLength(file, sentinel().questionOffset(file));
    }
    if (journal.active()) {
        try {
            journal.rollBack(m_store.journalFiles());
        } catch (const File::Failure&) {
            closeWithoutWriteBack();
        }
    } else if (journal.leftBehind()) {
        closeWithoutWriteBack();
    }
}

void EditBook::beginJournal(Journal& journal, std::int32_t first, const Lengths& from)
{
    Journal::Positions lengths{static_cast<std::uint64_t>(count()) * IndexRecord::kSize};
    Journal::Positions savedFrom{static_cast<std::uint64_t>(first) * IndexRecord::kSize};
    for (const DataFile file : kDataFiles) {
        const std::size_t i = static_cast<std::size_t>(file) + 1;
        lengths[i] = m_store.dataLength(file);
        savedFrom[i] = from[i - 1];
    }
    // The records before `first` are the index file's bytes, unless counts changed since are still to be
    // written back; only then are they read back from the file.
    std::optional<std::span<const std::uint8_t>> indexBefore;
    if (!dirty()) {
        indexBefore.emplace(reinterpret_cast<const std::uint8_t*>(records().data()), savedFrom[0]);
    }
    journal.begin(journalPath(indexPath()), m_store.journalFiles(), lengths, savedFrom, indexBefore);
}

void EditBook::finish(Journal& journal, std::int32_t first)
{
    m_store.writeIndexFrom(first);
    writeSentinel();
    for (File* file : m_store.journalFiles()) {
        file->flush();
    }
    journal.commit();
}

void EditBook::add(const Question& question)
{
    QuestionAppender appender(*this);
    appender.add(question);
    appender.commit();
}

void EditBook::beginAppend()
{
    checkCanAdd();
    // An add writes only past the last question, which must end where the files end.
    Book::platformCall(Book::AddFailed, [&] { checkLayout(std::max(count() - 1, 0), Book::AddFailed); });
    m_appendUndo = undoFrom(count());
    Journal& journal = m_appendJournal.emplace();
    try {
        // Nothing is saved but the lengths: the journal cuts every file back to them.
        Book::platformCall(Book::AddFailed, [&] {
            beginJournal(journal, count(), {UINT64_MAX, UINT64_MAX, UINT64_MAX, UINT64_MAX});
        });
    } catch (...) {
        abandonAppend();
        Book::rethrowAs(Book::AddFailed);
    }
}

void EditBook::appendBytes(DataFile file, std::span<const std::uint8_t> bytes)
{
    const std::uint64_t end = m_store.dataLength(file);
    m_store.dataFile(file).writeAt(bytes.data(), bytes.size(), end);
    m_store.setDataLength(file, end + bytes.size());
}

void EditBook::appendRecord(const IndexRecord& record)
{
    const auto slot = static_cast<std::size_t>(count());
    if (slot + 1 == m_store.recordSlots().size()) {
        m_store.growRecordSlots(2 * m_store.recordSlots().size());
    }
    m_store.recordSlots()[slot] = record;
    m_store.setCount(count() + 1);
}

void EditBook::finishAppend()
{
    finish(*m_appendJournal, m_appendUndo.first);
    m_appendJournal.reset();
}

void EditBook::abandonAppend() noexcept
{
    if (!m_appendJournal) {
        return;
    }
    rollBack(m_appendUndo, *m_appendJournal);
    m_appendJournal.reset();
}

std::uint64_t EditBook::dataLength(DataFile file) const
{
    return m_store.dataLength(file);
}

void EditBook::checkCanAdd() const
{
    if (!isOpen()) {
        throw Book::Error(Book::NotOpen);
    }
    if (count() >= Book::kMaxQuestions) {
        throw Book::Error(Book::BookFull);
    }
    if (readOnly()) {
        throw Book::Error(Book::AddFailed);
    }
}

void EditBook::change()
{
    if (m_editIndex == -1) {
        throw Book::Error(Book::NothingSelected);
    }
    if (m_editQuestion.changeMask == 0) {
        return;
    }
    try {
        if (readOnly()) {
            throw Book::Error(Book::ChangeFailed);
        }
        transact(m_editIndex, Book::ChangeFailed, [&](Journal& journal) { changeSelected(journal); });
    } catch (const Book::Error&) {
        deselect();
        throw;
    }
    deselect();
}

// All kinds are planned before any file is touched; the records move only once every file is rewritten.
void EditBook::changeSelected(Journal& journal)
{
    checkLayout(m_editIndex, Book::ChangeFailed);
    std::array<KindChange, kDataFiles.size()> changes;
    Lengths from{UINT64_MAX, UINT64_MAX, UINT64_MAX, UINT64_MAX};
    for (const DataFile file : kDataFiles) {
        KindChange& change = changes[static_cast<std::size_t>(file)];
        planChange(file, change);
        if (change.touched) {
            from[static_cast<std::size_t>(file)] = change.start;
        }
    }
    beginJournal(journal, m_editIndex, from);
    for (const DataFile file : kDataFiles) {
        applyChange(file, changes[static_cast<std::size_t>(file)], journal);
    }
    for (const DataFile file : kDataFiles) {
        moveOffsets(file, changes[static_cast<std::size_t>(file)]);
    }
    finish(journal, m_editIndex);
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
    const std::uint64_t length = m_store.dataLength(file);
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

void EditBook::applyChange(DataFile file, const KindChange& change, Journal& journal)
{
    if (!change.touched) {
        return;
    }
    rewriteFrom(file, change.start, std::span(change.bytes.GetBuffer(), change.bytes.GetSize()), journal, change.end);
}

// The new bytes overwrite the file from `start`, what followed the region up to `end` comes back after them
// from the journal, which saved the file from the region's start on, and the file is cut where that ends
// when it got shorter. Overwriting keeps the file's blocks where they are instead of freeing and taking
// them again.
void EditBook::rewriteFrom(DataFile file, std::uint64_t start, std::span<const std::uint8_t> bytes, Journal& journal,
                           std::uint64_t end)
{
    File& data = m_store.dataFile(file);
    const std::uint64_t oldLength = m_store.dataLength(file);
    const std::uint64_t newLength = start + bytes.size() + (oldLength - end);
    data.seek(start);
    if (!bytes.empty()) {
        data.write(bytes.data(), bytes.size());
    }
    copyTailBack(file, journal, end);
    if (newLength < oldLength) {
        data.truncate(newLength);
    }
    m_store.setDataLength(file, newLength);
}

void EditBook::copyTailBack(DataFile file, Journal& journal, std::uint64_t end)
{
    const std::size_t i = static_cast<std::size_t>(file) + 1;
    const std::uint64_t tail = journal.length(i) - end;
    if (tail == 0) {
        return;
    }
    journal.file().seek(journal.savedOffset(i) + (end - journal.savedFrom(i)));
    if (m_store.dataFile(file).copyFrom(journal.file(), tail) != tail) {
        throw File::Failure{EIO};
    }
}

void EditBook::moveOffsets(DataFile file, const KindChange& change)
{
    if (!change.touched) {
        return;
    }
    const auto table = m_store.recordSlots();
    table[static_cast<std::size_t>(m_editIndex)].answerOffset(file) += change.questionDelta;
    for (std::int32_t j = m_editIndex + 1; j < count(); ++j) {
        IndexRecord& record = table[static_cast<std::size_t>(j)];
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
        m_store.checkIndex(change.index);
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

// The new segments are made in memory before any file is touched; the file is then written from the first
// changed side on, the new segments from memory and the others from the journal, which saved the file from
// there on.
void EditBook::rewriteSides(DataFile file, const std::vector<SideChange>& changes, Journal& journal)
{
    const std::int32_t first = changes.front().index;
    checkLayout(first, Book::ChangeFailed);
    const auto slots = m_store.recordSlots();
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
    std::uint64_t newLength = m_store.dataLength(file);
    for (std::size_t k = 0; k < changes.size(); ++k) {
        segments[k].Open(kItemCapacity);
        writeSegment(segments[k], file, *changes[k].content);
        newLength += segments[k].GetSize();
        newLength -= sideEnd(changes[k].index, changes[k].side) - sideStart(changes[k].index, changes[k].side);
    }
    offsetOf(newLength, Book::ChangeFailed);

    const std::uint32_t start = sideStart(first, changes.front().side);
    Lengths from{UINT64_MAX, UINT64_MAX, UINT64_MAX, UINT64_MAX};
    from[static_cast<std::size_t>(file)] = start;
    beginJournal(journal, first, from);
    File& data = m_store.dataFile(file);
    const std::size_t saved = static_cast<std::size_t>(file) + 1;
    data.seek(start);
    std::uint64_t position = start;
    std::size_t next = 0;
    for (std::int32_t i = first; i < count(); ++i) {
        for (const Question::Side side : {Question::Side::Question, Question::Side::Answer}) {
            if (i == first && side == Question::Side::Question && changes.front().side == Question::Side::Answer) {
                continue; // it lies before the part rewritten
            }
            IndexRecord& record = slots[static_cast<std::size_t>(i)];
            (side == Question::Side::Question ? record.questionOffset(file) : record.answerOffset(file)) =
                static_cast<std::uint32_t>(position);
            if (next < changes.size() && changes[next].index == i && changes[next].side == side) {
                const MemoryWriter& segment = segments[next++];
                data.write(segment.GetBuffer(), segment.GetSize());
                position += segment.GetSize();
                continue;
            }
            const std::uint64_t length = sideEnd(i, side) - sideStart(i, side);
            journal.file().seek(journal.savedOffset(saved) + (sideStart(i, side) - journal.savedFrom(saved)));
            if (data.copyFrom(journal.file(), length) != length) {
                throw File::Failure{EIO};
            }
            position += length;
        }
    }
    if (position < m_store.dataLength(file)) {
        data.truncate(position);
    }
    m_store.setDataLength(file, position);
    finish(journal, first);
}

void EditBook::removeFrom(std::int32_t count)
{
    while (this->count() > std::max(count, 0)) {
        select(this->count() - 1);
        remove();
    }
}

void EditBook::remove()
{
    if (m_editIndex == -1) {
        throw Book::Error(Book::NothingSelected);
    }
    try {
        if (readOnly()) {
            throw Book::Error(Book::RemoveFailed);
        }
        transact(m_editIndex, Book::RemoveFailed, [&](Journal& journal) { removeSelected(journal); });
    } catch (const Book::Error&) {
        deselect();
        throw;
    }
    deselect();
}

// Every file is checked before the first is cut; the records move only once all four are cut.
void EditBook::removeSelected(Journal& journal)
{
    const std::int32_t i = m_editIndex;
    const IndexRecord& record = records()[static_cast<std::size_t>(i)];
    std::array<std::uint32_t, kDataFiles.size()> removed{};
    Lengths from{};
    checkLayout(i, Book::RemoveFailed);
    for (const DataFile file : kDataFiles) {
        removed[static_cast<std::size_t>(file)] = nextQuestionOffset(i, file) - record.questionOffset(file);
        from[static_cast<std::size_t>(file)] = record.questionOffset(file);
    }
    beginJournal(journal, i, from);
    for (const DataFile file : kDataFiles) {
        rewriteFrom(file, record.questionOffset(file), {}, journal, nextQuestionOffset(i, file));
    }
    const auto table = m_store.recordSlots();
    const auto first = table.begin() + i;
    std::copy(first + 1, table.begin() + count(), first);
    for (std::int32_t j = i; j < count() - 1; ++j) {
        IndexRecord& moved = table[static_cast<std::size_t>(j)];
        for (const DataFile file : kDataFiles) {
            moved.questionOffset(file) -= removed[static_cast<std::size_t>(file)];
            moved.answerOffset(file) -= removed[static_cast<std::size_t>(file)];
        }
    }
    m_store.setCount(count() - 1);
    m_store.indexFile().truncate(static_cast<std::uint64_t>(count()) * IndexRecord::kSize);
    finish(journal, i);
}

void EditBook::checkLayout(std::int32_t first, Book::Code code)
{
    LayoutCheck check(records());
    for (const DataFile file : kDataFiles) {
        check.checkFile(file, m_store.dataFile(file), m_store.dataLength(file), first);
    }
    if (check.problems().empty()) {
        return;
    }
    const LayoutCheck::Problem& problem = check.problems().front();
    m_store.tell(BookNotice::Kind::Warning,
                 indexPath() + ": " +
                     (problem.number > 0 ? QuestionNumber::of(problem.number - 1) + ": " : std::string()) +
                     problem.message);
    throw Book::Error(code);
}

std::uint32_t EditBook::nextQuestionOffset(std::int32_t index, DataFile file) const
{
    return m_store.recordSlots()[static_cast<std::size_t>(index) + 1].questionOffset(file);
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
    return static_cast<std::int32_t>(m_store.recordSlots().size());
}

std::int32_t EditBook::editIndex() const
{
    return m_editIndex;
}

const IndexRecord& EditBook::sentinel() const
{
    const auto table = m_store.recordSlots();
    if (static_cast<std::size_t>(count()) >= table.size()) {
        throw std::out_of_range("a closed book has no sentinel");
    }
    return table[static_cast<std::size_t>(count())];
}

void EditBook::writeSentinel()
{
    IndexRecord& sentinel = m_store.recordSlots()[static_cast<std::size_t>(count())];
    sentinel = IndexRecord{};
    for (const DataFile file : kDataFiles) {
        sentinel.questionOffset(file) = static_cast<std::uint32_t>(m_store.dataLength(file));
    }
}

} // namespace sumire
