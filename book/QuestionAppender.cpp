#include "book/QuestionAppender.h"

#include "book/ContentSegments.h"

#include <algorithm>

namespace sumire {

namespace {

constexpr std::uint32_t kBlockCapacity = 8192;
// Pending segments go to their file once they fill this much, so a long run holds little in memory.
constexpr std::uint32_t kBlockSize = 1024 * 1024;

} // namespace

QuestionAppender::QuestionAppender(EditBook& book) : m_book(book)
{
    m_book.checkCanAdd();
    // An add writes only past the last question, which must end where the files end.
    EditBook::platformCall(EditBook::AddFailed,
                           [&] { m_book.checkLayout(std::max(m_book.count() - 1, 0), EditBook::AddFailed); });
    m_undo = m_book.undoFrom(m_book.count());
    for (MemoryWriter& pending : m_pending) {
        pending.Open(kBlockCapacity);
    }
    // Nothing is saved but the lengths: the journal cuts every file back to them.
    step([&] { m_book.beginJournal(m_journal, m_book.count(), {UINT64_MAX, UINT64_MAX, UINT64_MAX, UINT64_MAX}); });
    m_open = true;
}

QuestionAppender::~QuestionAppender()
{
    if (m_open) {
        m_book.rollBack(m_undo, m_journal);
    }
}

template <typename Step> void QuestionAppender::step(Step&& work)
{
    try {
        EditBook::platformCall(EditBook::AddFailed, work);
    } catch (...) {
        m_book.rollBack(m_undo, m_journal);
        m_open = false;
        EditBook::rethrowAs(EditBook::AddFailed);
    }
}

void QuestionAppender::add(const Question& question)
{
    if (!m_open) {
        throw EditBook::Error(EditBook::AddFailed);
    }
    if (m_book.count() >= EditBook::kMaxQuestions) {
        throw EditBook::Error(EditBook::BookFull);
    }
    step([&] {
        auto& records = m_book.m_records;
        if (static_cast<std::size_t>(m_book.m_count) + 1 == records.size()) {
            records.resize(2 * records.size());
        }
        IndexRecord& record = records[static_cast<std::size_t>(m_book.m_count)];
        record = IndexRecord{};
        for (const DataFile file : kDataFiles) {
            appendSides(file, question, record);
        }
        ++m_book.m_count;
    });
}

void QuestionAppender::appendSides(DataFile file, const Question& question, IndexRecord& record)
{
    MemoryWriter& pending = m_pending[static_cast<std::size_t>(file)];
    const std::uint64_t start = m_book.dataLength(file) + pending.GetSize();
    writeSegment(pending, file, question.questionSide);
    const std::uint64_t answer = m_book.dataLength(file) + pending.GetSize();
    writeSegment(pending, file, question.answerSide);
    record.questionOffset(file) = EditBook::offsetOf(start, EditBook::AddFailed);
    record.answerOffset(file) = EditBook::offsetOf(answer, EditBook::AddFailed);
    // The sentinel names the new end of the file, so that must fit in an offset too.
    EditBook::offsetOf(m_book.dataLength(file) + pending.GetSize(), EditBook::AddFailed);
    if (pending.GetSize() >= kBlockSize) {
        writePending(file);
    }
}

void QuestionAppender::writePending(DataFile file)
{
    MemoryWriter& pending = m_pending[static_cast<std::size_t>(file)];
    if (pending.GetSize() == 0) {
        return;
    }
    const std::uint64_t end = m_book.dataLength(file);
    m_book.dataFile(file).writeAt(pending.GetBuffer(), pending.GetSize(), end);
    m_book.setDataLength(file, end + pending.GetSize());
    pending.Open(kBlockCapacity);
}

void QuestionAppender::commit()
{
    if (!m_open) {
        throw EditBook::Error(EditBook::AddFailed);
    }
    step([&] {
        for (const DataFile file : kDataFiles) {
            writePending(file);
        }
        m_book.finish(m_journal, m_undo.first);
    });
    m_open = false;
}

} // namespace sumire
