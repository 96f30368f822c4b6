#pragma once

#include "book/IndexRecord.h"
#include "learning/RecordMatcher.h"
#include "learning/RecordedAnswer.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace sumire {

class BookStore;
class LearningRecord;

// A question among the weakest, with its counts from the book.
struct WeakQuestion {
    std::int32_t index = 0;
    std::uint32_t asked = 0;
    std::uint32_t right = 0;

    bool operator==(const WeakQuestion&) const = default;
};

// The figures of a book's progress. Those of questions (the counts, the histogram, the weakest) come from the
// book's own counts; those of days come from the learning record, which holds only marked answers.
class BookFigures {
public:
    static constexpr std::size_t kHistogramBins = 10;
    static constexpr std::size_t kWeakest = 20;
    // The span of days() that reaches back to the first recorded day, but no further than kLongestSpan days.
    static constexpr std::int32_t kAllDays = 0;
    static constexpr std::int32_t kLongestSpan = 3660;

    // `days` are the answers of the questions found in the book as it is now; figures of the same day add up.
    BookFigures(std::span<const IndexRecord> records, std::span<const DayFigure> days, std::int32_t today);
    // The figures of an open book, with its record matched to its questions; raises the record's errors and
    // the book's errors from reading texts.
    static BookFigures of(BookStore& book, LearningRecord& record, const std::string& key, std::int32_t today);
    static BookFigures of(std::span<const IndexRecord> records, RecordMatcher& matcher, LearningRecord& record,
                          const std::string& key, std::int32_t today);

    std::int32_t questions() const { return m_questions; }
    std::int32_t neverAsked() const { return m_neverAsked; }
    std::uint64_t askedInAll() const { return m_askedInAll; }
    std::uint64_t rightInAll() const { return m_rightInAll; }
    // Right answers per answer check over the whole book; none before the first check.
    std::optional<double> rightRate() const;

    bool hasRecord() const { return !m_days.empty(); }
    std::uint64_t answersToday() const;
    // Today and the six days before it.
    std::uint64_t answersLastWeek() const;
    // One figure per day, oldest first, for the `span` days ending today (kAllDays: from the first recorded day),
    // days without answers included.
    std::vector<DayFigure> days(std::int32_t span) const;

    // The questions asked at least once, by right rate: 0-10 %, 10-20 %, ..., 90-100 % (100 % in the last).
    const std::array<std::uint32_t, kHistogramBins>& histogram() const { return m_histogram; }
    // The kWeakest questions of the lowest right rate among those asked at least twice; of two as weak, the
    // one asked more often first, then the earlier one.
    const std::vector<WeakQuestion>& weakest() const { return m_weakest; }

private:
    void countQuestions(std::span<const IndexRecord> records);
    void findWeakest(std::span<const IndexRecord> records);
    std::uint64_t answersSince(std::int32_t firstDay) const;

    std::int32_t m_today;
    std::int32_t m_questions = 0;
    std::int32_t m_neverAsked = 0;
    std::uint64_t m_askedInAll = 0;
    std::uint64_t m_rightInAll = 0;
    std::array<std::uint32_t, kHistogramBins> m_histogram{};
    std::vector<WeakQuestion> m_weakest;
    std::map<std::int32_t, DayFigure> m_days;
};

} // namespace sumire
