/*
 * Passes each call straight on to the one store that the derived books open and close, adding no
 * checks or state of its own.
 */
#include "book/StoredBook.h"

namespace sumire {

bool StoredBook::isOpen() const
{
    return m_store.isOpen();
}

std::int32_t StoredBook::count() const
{
    return m_store.count();
}

std::span<const IndexRecord> StoredBook::records() const
{
    return m_store.records();
}

const std::string& StoredBook::indexPath() const
{
    return m_store.indexPath();
}

bool StoredBook::dirty() const
{
    return m_store.dirty();
}

bool StoredBook::readOnly() const
{
    return m_store.readOnly();
}

std::vector<BookNotice> StoredBook::takeNotices()
{
    return m_store.takeNotices();
}

void StoredBook::resetCounts(std::span<const std::int32_t> indices)
{
    m_store.resetCounts(indices);
}

// Fills the caller's object instead of returning a new one, so one Question can serve for many
// reads, as it does in the quiz's book.
void StoredBook::readQuestion(std::int32_t index, Question& question, Book::Pictures pictures)
{
    m_store.readQuestion(index, question, pictures);
}

void StoredBook::readTexts(std::int32_t index, Question& question)
{
    m_store.readTexts(index, question);
}

} // namespace sumire
