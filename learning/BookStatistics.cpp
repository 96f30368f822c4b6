/*
 * Builds a book's statistics from the open book and the learning record, falling back to the
 * book's own counts when the record raises an error. That error is kept in the result, where
 * recordFault() turns it into a message; other errors go on to the caller.
 */
#include "learning/BookStatistics.h"

#include "book/BookStore.h"
#include "learning/LocalDay.h"
#include "learning/RecordMatcher.h"

namespace sumire {

// Both the figures and the schedule match the record to the book with one matcher, which reads each question's
// texts once.
BookStatistics BookStatistics::read(BookStore& book, LearningRecord& record, const std::string& key,
                                    const ReviewScheduler& scheduler, std::int64_t time)
{
    const std::int32_t today = localDay(time);
    RecordMatcher matcher = RecordMatcher::forBook(book);
    BookStatistics statistics{BookFigures(book.records(), {}, today), std::nullopt, {}, std::nullopt};
    try {
        statistics.figures = BookFigures::of(book.records(), matcher, record, key, today);
        statistics.schedule = ScheduleFigures::read(matcher, record, key, scheduler, time);
    } catch (const LearningRecord::Error& error) {
        // The figures may already hold days when reading the schedule fails, so they are built
        // anew without any; the schedule is then still unset.
        statistics.figures = BookFigures(book.records(), {}, today);
        statistics.recordError = error;
    }
    for (const WeakQuestion& weak : statistics.figures.weakest()) {
        Question question;
        book.readTexts(weak.index, question);
        statistics.weakQuestions.push_back(std::move(question));
    }
    return statistics;
}

std::optional<std::string> BookStatistics::recordFault() const
{
    if (!recordError) {
        return std::nullopt;
    }
    return describe(*recordError) + "日ごとの数字は表示できません。";
}

} // namespace sumire
