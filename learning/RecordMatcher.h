#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

namespace sumire {

class BookStore;

// Finds the question a record was made for in the book as it is now: the question at the recorded index when
// its digest is the recorded one, else the nearest question with that digest (the earlier one of two as near),
// else none, and the record is left out. Digests are asked for only as they are needed, each at most once.
class RecordMatcher {
public:
    // `count` questions, whose digests `digestAt` tells; it may raise, and the raise goes through match.
    RecordMatcher(std::int32_t count, std::function<std::uint64_t(std::int32_t)> digestAt);
    // Over the questions of an open book, reading their texts only.
    static RecordMatcher forBook(BookStore& book);

    std::optional<std::int32_t> match(std::int32_t index, std::uint64_t digest);
    std::int32_t count() const { return m_count; }
    // The digest of question `index` of the book as it is now.
    std::uint64_t digestAt(std::int32_t index);

private:
    std::optional<std::int32_t> nearest(std::int32_t index, std::uint64_t digest);

    std::int32_t m_count;
    std::function<std::uint64_t(std::int32_t)> m_digestAt;
    std::vector<std::optional<std::uint64_t>> m_digests;
    // Built at the first record whose question moved: every digest with its indices in order.
    std::optional<std::unordered_map<std::uint64_t, std::vector<std::int32_t>>> m_byDigest;
};

} // namespace sumire
