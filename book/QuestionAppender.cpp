#include "book/QuestionAppender.h"

#include "book/ContentSegments.h"

namespace sumire {

namespace {

constexpr std::uint32_t kBlockCapacity = 8192;
// Pending segments go to their file once they fill this much, so a long run holds little in memory.
constexpr std::uint32_t kBlockSize = 1024 * 1024;

} // namespace

QuestionAppender::QuestionAppender(EditBook& book) : m_book(book)
{
    // The buffers come first: once the run is under way, only its end takes it back.
    for (MemoryWriter& pending : m_pending) {
        pending.Open(kBlockCapacity);
    }
    m_run.emplace(m_book.beginAppend());
}

template <typename Step> void QuestionAppender::step(Step&& work)
{
    try {
        Book::platformCall(Book::Code::AddFailed, work);
    } catch (...) {
        m_run.reset();
        Book::rethrowAs(Book::Code::AddFailed);
    }
}

void QuestionAppender::add(const Question& question, std::uint32_t right, std::uint32_t asked)
{
    if (!m_run) {
        throw Book::Error(Book::AddFailed);
    }
    if (m_book.count() >= Book::kMaxQuestions) {
        throw Book::Error(Book::BookFull);
    }
    step([&] {
        IndexRecord record{};
        record.rightCount = right;
        record.askedCount = asked;
        for (const DataFile file : kDataFiles) {
            appendSides(file, question, record);
        }
        m_run->appendRecord(record);
    });
}

void QuestionAppender::appendSides(DataFile file, const Question& question, IndexRecord& record)
{
    MemoryWriter& pending = m_pending[static_cast<std::size_t>(file)];
    const std::uint64_t length = m_book.dataLength(file);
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
    m_run->appendBytes(file, std::span(pending.GetBuffer(), pending.GetSize()));
    pending.Open(kBlockCapacity);
}

void QuestionAppender::commit()
{
    if (!m_run) {
        throw Book::Error(Book::AddFailed);
    }
    step([&] {
        std::array<std::span<const std::uint8_t>, kDataFiles.size()> pending;
        for (const DataFile file : kDataFiles) {
            const MemoryWriter& bytes = m_pending[static_cast<std::size_t>(file)];
            pending[static_cast<std::size_t>(file)] = std::span(bytes.GetBuffer(), bytes.GetSize());
        }
        m_run->finish(pending);
    });
    m_run.reset();
}

} // namespace sumire
