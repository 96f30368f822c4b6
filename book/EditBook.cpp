#include "book/EditBook.h"

#include "book/ContentSegments.h"
#include "book/FileRegions.h"
#include "storage/MemoryWriter.h"
#include "storage/SegmentWriter.h"

#include <algorithm>

namespace sumire {

namespace {

constexpr std::size_t kMinimumCapacity = 8;
constexpr std::uint32_t kItemCapacity = 8192;

// Offsets in a book are 32-bit: a data file may not grow past what they can name.
std::uint32_t offsetOf(std::uint64_t position, Book::Code code)
{
    if (position > UINT32_MAX) {
        throw Book::Error(code);
    }
    return static_cast<std::uint32_t>(position);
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

EditBook::~EditBook()
{
    EditBook::close();
}

void EditBook::open(const std::string& path)
{
    close();
    try {
        openIndex(path);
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

EditQuestion& EditBook::select(std::int32_t index)
{
    try {
        if (!isOpen()) {
            throw Error(NotOpen);
        }
        if (count() == 0) {
            throw Error(NoQuestions);
        }
        readQuestion(index, m_editQuestion);
        m_editIndex = index;
    } catch (const Error&) {
        deselect();
        throw;
    }
    return m_editQuestion;
}

void EditBook::add(const Question& question)
{
    if (!isOpen()) {
        throw Error(NotOpen);
    }
    if (count() >= kMaxQuestions) {
        throw Error(BookFull);
    }
    const bool wasDirty = m_dirty;
    const std::int32_t oldCount = m_count;
    std::array<std::uint64_t, kDataFiles.size()> lengths{};
    for (const DataFile file : kDataFiles) {
        lengths[static_cast<std::size_t>(file)] = platformCall(AddFailed, [&] { return dataFile(file).length(); });
    }
    if (static_cast<std::size_t>(m_count) + 1 == m_records.size()) {
        m_records.resize(2 * m_records.size());
    }
    try {
        platformCall(AddFailed, [&] {
            m_dirty = true;
            IndexRecord& record = m_records[static_cast<std::size_t>(m_count)];
            record = IndexRecord{};
            for (const DataFile file : kDataFiles) {
                appendSides(file, question, record);
            }
            ++m_count;
            writeSentinel();
        });
    } catch (const sumire::Error&) {
        m_dirty = wasDirty;
        undoAdd(oldCount, lengths);
        throw Error(AddFailed);
    }
}

void EditBook::appendSides(DataFile file, const Question& question, IndexRecord& record)
{
    File& data = dataFile(file);
    data.seekToEnd();
    SegmentWriter writer;
    writer.Open(data);
    record.questionOffset(file) = offsetOf(data.position(), AddFailed);
    writeSegment(writer, file, question.questionSide);
    record.answerOffset(file) = offsetOf(data.position(), AddFailed);
    writeSegment(writer, file, question.answerSide);
    // The sentinel names the new end of the file, so that must fit in an offset too.
    offsetOf(data.position(), AddFailed);
}

// Puts the book back as it was before the add: the new record is the sentinel again and each data file
// is cut back to its old length. The cuts are tried whatever happens to the others.
void EditBook::undoAdd(std::int32_t count, const std::array<std::uint64_t, kDataFiles.size()>& lengths)
{
    m_count = count;
    IndexRecord& sentinel = m_records[static_cast<std::size_t>(m_count)];
    sentinel = IndexRecord{};
    for (const DataFile file : kDataFiles) {
        const std::uint64_t length = lengths[static_cast<std::size_t>(file)];
        try {
            dataFile(file).truncate(length);
        } catch (const File::Failure&) {
        }
        sentinel.questionOffset(file) = static_cast<std::uint32_t>(length);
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
        platformCall(ChangeFailed, [&] { changeSelected(); });
    } catch (const sumire::Error&) {
        deselect();
        throw Error(ChangeFailed);
    }
    deselect();
}

// All kinds are planned before any file is touched; the records move only once every file is rewritten.
void EditBook::changeSelected()
{
    std::array<KindChange, kDataFiles.size()> changes;
    for (const DataFile file : kDataFiles) {
        planChange(file, changes[static_cast<std::size_t>(file)]);
    }
    for (const DataFile file : kDataFiles) {
        applyChange(file, changes[static_cast<std::size_t>(file)]);
    }
    for (const DataFile file : kDataFiles) {
        moveOffsets(file, changes[static_cast<std::size_t>(file)]);
    }
    m_dirty = true;
    writeSentinel();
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
    const IndexRecord& record = m_records[static_cast<std::size_t>(m_editIndex)];
    const std::uint32_t q = record.questionOffset(file);
    const std::uint32_t a = record.answerOffset(file);
    const std::uint32_t next = nextQuestionOffset(m_editIndex, file);
    const std::uint64_t length = checkSegments(file, m_editIndex, ChangeFailed);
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

void EditBook::applyChange(DataFile file, const KindChange& change)
{
    if (change.touched) {
        replaceRegion(dataFile(file), change.start, change.end - change.start, change.bytes.GetBuffer(),
                      change.bytes.GetSize());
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
        platformCall(RemoveFailed, [&] { removeSelected(); });
    } catch (const sumire::Error&) {
        deselect();
        throw Error(RemoveFailed);
    }
    deselect();
}

// Every file is checked before the first is cut; the records move only once all four are cut.
void EditBook::removeSelected()
{
    const std::int32_t i = m_editIndex;
    std::array<std::uint32_t, kDataFiles.size()> removed{};
    for (const DataFile file : kDataFiles) {
        checkSegments(file, i, RemoveFailed);
        removed[static_cast<std::size_t>(file)] =
            nextQuestionOffset(i, file) - m_records[static_cast<std::size_t>(i)].questionOffset(file);
    }
    for (const DataFile file : kDataFiles) {
        cutRegion(dataFile(file), m_records[static_cast<std::size_t>(i)].questionOffset(file),
                  removed[static_cast<std::size_t>(file)]);
    }
    const auto first = m_records.begin() + i;
    std::copy(first + 1, m_records.begin() + m_count, first);
    for (std::int32_t j = i; j < m_count - 1; ++j) {
        IndexRecord& record = m_records[static_cast<std::size_t>(j)];
        for (const DataFile file : kDataFiles) {
            record.questionOffset(file) -= removed[static_cast<std::size_t>(file)];
            record.answerOffset(file) -= removed[static_cast<std::size_t>(file)];
        }
    }
    --m_count;
    m_dirty = true;
    writeSentinel();
}

std::uint64_t EditBook::checkSegments(DataFile file, std::int32_t index, Code code)
{
    const IndexRecord& record = m_records[static_cast<std::size_t>(index)];
    const std::uint64_t length = dataFile(file).length();
    const std::uint32_t next = nextQuestionOffset(index, file);
    if (record.questionOffset(file) > record.answerOffset(file) || record.answerOffset(file) > next || next > length) {
        throw Error(code);
    }
    return length;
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
    for (const DataFile file : kDataFiles) {
        sentinel.questionOffset(file) =
            platformCall(notFoundCode(file), [&] { return static_cast<std::uint32_t>(dataFile(file).length()); });
    }
}

} // namespace sumire
