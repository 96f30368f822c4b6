#include "book/EditBook.h"

#include "book/CompanionPaths.h"
#include "book/ContentSegments.h"
#include "book/LayoutCheck.h"
#include "book/QuestionAppender.h"
#include "book/QuestionNumber.h"
#include "storage/MemoryWriter.h"
#include "storage/MessagePresenter.h"

#include <algorithm>
#include <cerrno>
#include <vector>

namespace sumire {

namespace {

constexpr std::size_t kMinimumCapacity = 8;
constexpr std::uint32_t kItemCapacity = 8192;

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
std::uint32_t EditBook::offsetOf(std::uint64_t position, Code code)
{
    if (position > UINT32_MAX) {
        throw Error(code);
    }
    return static_cast<std::uint32_t>(position);
}

EditBook::~EditBook()
{
    EditBook::close();
}

void EditBook::open(const std::string& path)
{
    openAs(path, false);
}

void EditBook::openForReading(const std::string& path)
{
    openAs(path, true);
}

void EditBook::openAs(const std::string& path, bool readOnly)
{
    close();
    try {
        openIndex(path, readOnly);
        loadRecords(std::max(2 * static_cast<std::size_t>(count()), kMinimumCapacity));
        openDataFiles(File::Mode::ReadWrite);
        writeSentinel();
    } catch (...) {
        close();
        throw;
    }
}

void EditBook::close() noexcept
{
    deselect();
    Book::close();
}

EditQuestion& EditBook::select(std::int32_t index, Pictures pictures)
{
    try {
        if (!isOpen()) {
            throw Error(NotOpen);
        }
        if (count() == 0) {
            throw Error(NoQuestions);
        }
        readQuestion(index, m_editQuestion, pictures);
        m_editIndex = index;
    } catch (const Error&) {
        deselect();
        throw;
    }
    return m_editQuestion;
}

void EditBook::selectUnread(std::int32_t index)
{
    deselect();
    if (!isOpen()) {
        throw Error(NotOpen);
    }
    checkIndex(index);
    m_editIndex = index;
}

template <typename Edit> void EditBook::transact(std::int32_t first, Code code, Edit&& edit)
{
    const Undo undo = undoFrom(first);
    Journal journal;
    try {
        platformCall(code, [&] { edit(journal); });
    } catch (...) {
        rollBack(undo, journal);
        rethrowAs(code);
    }
}

EditBook::Undo EditBook::undoFrom(std::int32_t first) const
{
    const auto begin = m_records.begin() + first;
    return {first, m_count, std::vector<IndexRecord>(begin, m_records.begin() + m_count + 1)};
}

void EditBook::rollBack(const Undo& undo, Journal& journal) noexcept
{
    std::copy(undo.records.begin(), undo.records.end(), m_records.begin() + undo.first);
    m_count = undo.count;
    for (const DataFile file : kDataFiles) {
        setDataLength(file, sentinel().questionOffset(file));
    }
    if (journal.active()) {
        try {
            journal.rollBack(bookFiles());
        } catch (const File::Failure&) {
            closeWithoutWriteBack();
        }
    }
}

void EditBook::beginJournal(Journal& journal, std::int32_t first, const Lengths& from)
{
    Journal::Positions lengths{static_cast<std::uint64_t>(m_count) * IndexRecord::kSize};
    Journal::Positions savedFrom{static_cast<std::uint64_t>(first) * IndexRecord::kSize};
    for (const DataFile file : kDataFiles) {
        const std::size_t i = static_cast<std::size_t>(file) + 1;
        lengths[i] = dataLength(file);
        savedFrom[i] = from[i - 1];
    }
    // The records before `first` are the index file's bytes, unless counts changed since are still to be
    // written back; only then are they read back from the file.
    std::optional<std::span<const std::uint8_t>> indexBefore;
    if (!dirty()) {
        indexBefore.emplace(reinterpret_cast<const std::uint8_t*>(m_records.data()), savedFrom[0]);
    }
    journal.begin(journalPath(indexPath()), bookFiles(), lengths, savedFrom, indexBefore);
}

void EditBook::finish(Journal& journal, std::int32_t first)
{
    writeIndexFrom(first);
    writeSentinel();
    for (File* file : bookFiles()) {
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

void EditBook::checkCanAdd() const
{
    if (!isOpen()) {
        throw Error(NotOpen);
    }
    if (count() >= kMaxQuestions) {
        throw Error(BookFull);
    }
    if (readOnly()) {
        throw Error(AddFailed);
    }
}

void EditBook::change()
{
    if (m_editIndex == -1) {
        throw Error(NothingSelected);
    }
    if (m_editQuestion.changeMask == 0) {
        return;
    }
    try {
        if (readOnly()) {
            throw Error(ChangeFailed);
        }
        transact(m_editIndex, ChangeFailed, [&](Journal& journal) { changeSelected(journal); });
    } catch (const Error&) {
        deselect();
        throw;
    }
    deselect();
}

// All kinds are planned before any file is touched; the records move only once every file is rewritten.
void EditBook::changeSelected(Journal& journal)
{
    checkLayout(m_editIndex, ChangeFailed);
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
    const std::uint64_t length = dataLength(file);
    const IndexRecord& record = m_records[static_cast<std::size_t>(m_editIndex)];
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
    offsetOf(length - (change.end - change.start) + change.bytes.GetSize(), ChangeFailed);
}

void EditBook::applyChange(DataFile file, const KindChange& change, Journal& journal)
{
    if (!change.touched) {
        return;
    }
    rewriteFrom(file, change.start, std::span(change.bytes.GetBuffer(), change.bytes.GetSize()), journal,
                change.end);
}

// The new bytes overwrite the file from `start`, what followed the region up to `end` comes back after them
// from the journal, which saved the file from the region's start on, and the file is cut where that ends
// when it got shorter. Overwriting keeps the file's blocks where they are instead of freeing and taking
// them again.
void EditBook::rewriteFrom(DataFile file, std::uint64_t start, std::span<const std::uint8_t> bytes, Journal& journal,
                           std::uint64_t end)
{
    File& data = dataFile(file);
    const std::uint64_t oldLength = dataLength(file);
    const std::uint64_t newLength = start + bytes.size() + (oldLength - end);
    data.seek(start);
    if (!bytes.empty()) {
        data.write(bytes.data(), bytes.size());
    }
    copyTailBack(file, journal, end);
    if (newLength < oldLength) {
        data.truncate(newLength);
    }
    setDataLength(file, newLength);
}

void EditBook::copyTailBack(DataFile file, Journal& journal, std::uint64_t end)
{
    const std::size_t i = static_cast<std::size_t>(file) + 1;
    const std::uint64_t tail = journal.length(i) - end;
    if (tail == 0) {
        return;
    }
    journal.file().seek(journal.savedOffset(i) + (end - journal.savedFrom(i)));
    if (dataFile(file).copyFrom(journal.file(), tail) != tail) {
        throw File::Failure{EIO};
    }
}

void EditBook::moveOffsets(DataFile file, const KindChange& change)
{
    if (!change.touched) {
        return;
    }
    m_records[static_cast<std::size_t>(m_editIndex)].answerOffset(file) += change.questionDelta;
    for (std::int32_t j = m_editIndex + 1; j < m_count; ++j) {
        IndexRecord& record = m_records[static_cast<std::size_t>(j)];
        record.questionOffset(file) += change.totalDelta;
        record.answerOffset(file) += change.totalDelta;
    }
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
        throw Error(NothingSelected);
    }
    try {
        if (readOnly()) {
            throw Error(RemoveFailed);
        }
        transact(m_editIndex, RemoveFailed, [&](Journal& journal) { removeSelected(journal); });
    } catch (const Error&) {
        deselect();
        throw;
    }
    deselect();
}

// Every file is checked before the first is cut; the records move only once all four are cut.
void EditBook::removeSelected(Journal& journal)
{
    const std::int32_t i = m_editIndex;
    const IndexRecord& record = m_records[static_cast<std::size_t>(i)];
    std::array<std::uint32_t, kDataFiles.size()> removed{};
    Lengths from{};
    checkLayout(i, RemoveFailed);
    for (const DataFile file : kDataFiles) {
        removed[static_cast<std::size_t>(file)] = nextQuestionOffset(i, file) - record.questionOffset(file);
        from[static_cast<std::size_t>(file)] = record.questionOffset(file);
    }
    beginJournal(journal, i, from);
    for (const DataFile file : kDataFiles) {
        rewriteFrom(file, record.questionOffset(file), {}, journal, nextQuestionOffset(i, file));
    }
    const auto first = m_records.begin() + i;
    std::copy(first + 1, m_records.begin() + m_count, first);
    for (std::int32_t j = i; j < m_count - 1; ++j) {
        IndexRecord& moved = m_records[static_cast<std::size_t>(j)];
        for (const DataFile file : kDataFiles) {
            moved.questionOffset(file) -= removed[static_cast<std::size_t>(file)];
            moved.answerOffset(file) -= removed[static_cast<std::size_t>(file)];
        }
    }
    --m_count;
    indexFile().truncate(static_cast<std::uint64_t>(m_count) * IndexRecord::kSize);
    finish(journal, i);
}

void EditBook::checkLayout(std::int32_t first, Code code)
{
    LayoutCheck check(records());
    for (const DataFile file : kDataFiles) {
        check.checkFile(file, dataFile(file), dataLength(file), first);
    }
    if (check.problems().empty()) {
        return;
    }
    const LayoutCheck::Problem& problem = check.problems().front();
    const std::string text = indexPath() + ": " +
                             (problem.number > 0 ? QuestionNumber::of(problem.number - 1) + ": " : std::string()) +
                             problem.message;
    MessagePresenter::current().show(text.c_str(), "すみれ舎", MessagePresenter::Icon::Warning);
    throw Error(code);
}

std::uint32_t EditBook::nextQuestionOffset(std::int32_t index, DataFile file) const
{
    return m_records[static_cast<std::size_t>(index) + 1].questionOffset(file);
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

std::int32_t EditBook::capacity() const
{
    return static_cast<std::int32_t>(m_records.size());
}

std::int32_t EditBook::editIndex() const
{
    return m_editIndex;
}

const IndexRecord& EditBook::sentinel() const
{
    return m_records.at(static_cast<std::size_t>(m_count));
}

void EditBook::writeSentinel()
{
    IndexRecord& sentinel = m_records[static_cast<std::size_t>(m_count)];
    sentinel = IndexRecord{};
    for (const DataFile file : kDataFiles) {
        sentinel.questionOffset(file) = static_cast<std::uint32_t>(dataLength(file));
    }
}

} // namespace sumire
