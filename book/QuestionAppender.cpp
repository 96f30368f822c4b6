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
    Book::platformCall(Book::AddFailed, [&] { m_book.checkLayout(std::max(m_book.count() - 1, 0), Book::AddFailed); });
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
        Book::platformCall(Book::AddFailed, work);
    } catch (...) {
        m_book.rollBack(m_undo, m_journal);
        m_open = false;
        Book::rethrowAs(Book::AddFailed);
    }
}

void QuestionAppender::add(const Question& question)
{
    if (!m_open) {
        throw Book::Error(Book::AddFailed);
    }
    if (m_book.count() >= Book::kMaxQuestions) {
        throw Book::Error(Book::BookFull);
    }
    step([&] {
        BookStore& store = m_book.m_store;
        const auto count = static_cast<std::size_t>(store.count());
        if (count + 1 == store.recordSlots().size()) {
            store.growRecordSlots(2 * store.recordSlots().size());
        }
        IndexRecord& record = store.recordSlots()[count];
        record = IndexRecord{};
        for (const DataFile file : kDataFiles) {
            appendSides(file, question, record);
        }
        store.setCount(store.count() + 1);
    });
}

void QuestionAppender::appendSides(DataFile file, const Question& question, IndexRecord& record)
{
    MemoryWriter& pending = m_pending[static_cast<std::size_t>(file)];
    const std::uint64_t length = m_book.m_store.dataLength(file);
    const std::uint64_t start = length + pending.GetSize();
    writeSegment(pending, file, question.questionSide);
    const std::uint64_t answer = length + pending.GetSize();
    writeSegment(pending, file, question.answerSide);
    record.questionOffset(file) = EditBook::offsetOf(start, Book::AddFailed);
    record.answerOffset(file) = EditBook::offsetOf(answer, Book::AddFailed);
    // The sentinel names the new end of the file, so that must fit in an offset too.
    EditBook::offsetOf(length + pending.GetSize(), Book::AddFailed);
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
    BookStore& store = m_book.m_store;
    const std::uint64_t end = store.dataLength(file);
    store.dataFile(file).writeAt(pending.GetBuffer(), pending.GetSize(), end);
    store.setDataLength(file, end + pending.GetSize());
    pending.Open(kBlockCapacity);
}

void QuestionAppender::commit()
{
    if (!m_open) {
        throw Book::Error(Book::AddFailed);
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
