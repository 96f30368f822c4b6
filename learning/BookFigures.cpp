#include "learning/BookFigures.h"

#include "book/BookStore.h"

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

// Takes `gone` out of `days`; both are in order of day, and every day of `gone` is among `days`.
void leaveOut(std::vector<DayFigure>& days, const std::vector<DayFigure>& gone)
{
    for (const DayFigure& day : gone) {
        const auto found = std::ranges::lower_bound(days, day.day, {}, &DayFigure::day);
        if (found != days.end() && found->day == day.day) {
            found->answers -= std::min(found->answers, day.answers);
            found->right -= std::min(found->right, day.right);
        }
    }
}

} // namespace

BookFigures::BookFigures(std::span<const IndexRecord> records, std::span<const DayFigure> days, std::int32_t today)
    : m_today(today)
{
    countQuestions(records);
    findWeakest(records);
    for (const DayFigure& day : days) {
        // A day whose answers all went with their questions is no day of the record.
        if (day.answers == 0) {
            continue;
        }
        DayFigure& figure = m_days[day.day];
        figure.day = day.day;
        figure.answers += day.answers;
        figure.right += std::min(day.right, day.answers);
    }
}

// The record keeps each book's answers summed per day, so the figures read those sums and take back out only the
// answers of questions no longer in the book, which are few, rather than going through every answer.
BookFigures BookFigures::of(BookStore& book, LearningRecord& record, const std::string& key, std::int32_t today)
{
    RecordMatcher matcher = RecordMatcher::forBook(book);
    return of(book.records(), matcher, record, key, today);
}

BookFigures BookFigures::of(std::span<const IndexRecord> records, RecordMatcher& matcher, LearningRecord& record,
                            const std::string& key, std::int32_t today)
{
    std::vector<DayFigure> days = record.days(key);
    for (const RecordedQuestion& question : record.questions(key)) {
        if (!matcher.match(question.index, question.digest)) {
            leaveOut(days, record.days(key, question));
        }
    }
    return BookFigures(records, days, today);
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
