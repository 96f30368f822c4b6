/*
 * Finds the question a record belongs to by the digest of its texts, starting from the index the
 * record remembers. Digests are computed on demand and kept, so a match at the remembered index
 * costs one; the first miss digests the whole book into a map that later misses reuse.
 */
#include "learning/RecordMatcher.h"

#include "book/BookStore.h"
#include "book/Question.h"
#include "learning/QuestionDigest.h"

#include <algorithm>

namespace sumire {

// A negative count becomes 0 before it sizes m_digests, which requires m_count to be declared
// first.
RecordMatcher::RecordMatcher(std::int32_t count, std::function<std::uint64_t(std::int32_t)> digestAt)
    : m_count(std::max(count, 0)),
      m_digestAt(std::move(digestAt)),
      m_digests(static_cast<std::size_t>(m_count))
{
}

RecordMatcher RecordMatcher::forBook(BookStore& book)
{
    // The matcher keeps a reference to `book`, which must outlive it.
    return RecordMatcher(book.count(), [&book](std::int32_t index) {
        Question question;
        book.readTexts(index, question);
        return QuestionDigest::of(question);
    });
}

std::uint64_t RecordMatcher::digestAt(std::int32_t index)
{
    std::optional<std::uint64_t>& digest = m_digests[static_cast<std::size_t>(index)];
    if (!digest) {
        digest = m_digestAt(index);
    }
    return *digest;
}

std::optional<std::int32_t> RecordMatcher::match(std::int32_t index, std::uint64_t digest)
{
    if (index >= 0 && index < m_count && digestAt(index) == digest) {
        return index;
    }
    return nearest(index, digest);
}

std::optional<std::int32_t> RecordMatcher::nearest(std::int32_t index, std::uint64_t digest)
{
    if (!m_byDigest) {
        m_byDigest.emplace();
        // Ascending order leaves each list sorted, as lower_bound in the search below requires.
        for (std::int32_t i = 0; i < m_count; ++i) {
            (*m_byDigest)[digestAt(i)].push_back(i);
        }
    }
    const auto found = m_byDigest->find(digest);
    if (found == m_byDigest->end()) {
        return std::nullopt;
    }
    const std::vector<std::int32_t>& indices = found->second;
    const auto after = std::ranges::lower_bound(indices, index);
    if (after == indices.end()) {
        return indices.back();
    }
    if (after == indices.begin()) {
        return *after;
    }
    const std::int32_t before = *(after - 1);
    // A tie goes to the earlier question: with 2 and 6 recorded for the digest, index 4 gives 2
    // and index 5 gives 6.
    return static_cast<std::int64_t>(*after) - index < static_cast<std::int64_t>(index) - before ? *after : before;
}

} // namespace sumire
