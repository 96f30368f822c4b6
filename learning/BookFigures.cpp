#include "learning/BookFigures.h"

#include "learning/LearningRecord.h"

#include <algorithm>

namespace sumire {

namespace {

// A damaged index may claim more right answers than checks; such a question counts as all right.
std::uint32_t rightOf(const IndexRecord& record)
{
    return std::min(record.rightCount, record.askedCount);
}

// Whether question a's rate is below b's, compared exactly.
bool weaker(const WeakQuestion& a, const WeakQuestion& b)
{
    const std::uint64_t left = std::uint64_t{a.right} * b.asked;
    const std::uint64_t right = std::uint64_t{b.right} * a.asked;
    if (left != right) {
        return left < right;
    }
    if (a.asked != b.asked) {
        return a.asked > b.asked;
    }
    return a.index < b.index;
}

} // namespace

BookFigures::BookFigures(std::span<const IndexRecord> records, std::span<const AnswerTally> tallies,
                         std::int32_t today)
    : m_today(today)
{
    countQuestions(records);
    findWeakest(records);
    for (const AnswerTally& tally : tallies) {
        DayFigure& figure = m_days[tally.day];
        figure.day = tally.day;
        figure.answers += tally.answers;
        figure.right += std::min(tally.right, tally.answers);
    }
}

BookFigures BookFigures::of(std::span<const IndexRecord> records, RecordMatcher matcher, LearningRecord& record,
                            const std::string& key, std::int32_t today)
{
    std::vector<AnswerTally> tallies = record.tallies(key);
    std::erase_if(tallies, [&](const AnswerTally& tally) { return !matcher.match(tally.index, tally.digest); });
    return BookFigures(records, tallies, today);
}

void BookFigures::countQuestions(std::span<const IndexRecord> records)
{
    m_questions = static_cast<std::int32_t>(records.size());
    for (const IndexRecord& record : records) {
        m_askedInAll += record.askedCount;
        m_rightInAll += rightOf(record);
        if (record.askedCount == 0) {
            ++m_neverAsked;
            continue;
        }
        const std::uint64_t bin = std::uint64_t{rightOf(record)} * kHistogramBins / record.askedCount;
        ++m_histogram[std::min<std::size_t>(bin, kHistogramBins - 1)];
    }
}

void BookFigures::findWeakest(std::span<const IndexRecord> records)
{
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (records[i].askedCount >= 2) {
            m_weakest.push_back({static_cast<std::int32_t>(i), records[i].askedCount, rightOf(records[i])});
        }
    }
    const std::size_t kept = std::min(kWeakest, m_weakest.size());
    std::partial_sort(m_weakest.begin(), m_weakest.begin() + static_cast<std::ptrdiff_t>(kept), m_weakest.end(),
                      weaker);
    m_weakest.resize(kept);
}

std::optional<double> BookFigures::rightRate() const
{
    if (m_askedInAll == 0) {
        return std::nullopt;
    }
    return static_cast<double>(m_rightInAll) / static_cast<double>(m_askedInAll);
}

std::uint64_t BookFigures::answersSince(std::int32_t firstDay) const
{
    std::uint64_t answers = 0;
    for (auto it = m_days.lower_bound(firstDay); it != m_days.end() && it->first <= m_today; ++it) {
        answers += it->second.answers;
    }
    return answers;
}

std::uint64_t BookFigures::answersToday() const
{
    return answersSince(m_today);
}

std::uint64_t BookFigures::answersLastWeek() const
{
    return answersSince(m_today - 6);
}

std::vector<DayFigure> BookFigures::days(std::int32_t span) const
{
    const std::int32_t longest = m_today - kLongestSpan + 1;
    std::int32_t first = m_today - span + 1;
    if (span == kAllDays) {
        first = m_days.empty() ? m_today : std::min(m_days.begin()->first, m_today);
    }
    first = std::max(first, longest);
    std::vector<DayFigure> figures;
    for (std::int32_t day = first; day <= m_today; ++day) {
        const auto found = m_days.find(day);
        figures.push_back(found == m_days.end() ? DayFigure{day, 0, 0} : found->second);
    }
    return figures;
}

} // namespace sumire
