#include "learning/BookStatistics.h"

#include "book/BookStore.h"

namespace sumire {

namespace {

BookFigures figuresOf(BookStore& book, LearningRecord& record, const std::string& key, std::int32_t today,
                      std::optional<LearningRecord::Error>& fault)
{
    try {
        return BookFigures::of(book, record, key, today);
    } catch (const LearningRecord::Error& error) {
        fault = error;
        return BookFigures(book.records(), {}, today);
    }
}

} // namespace

BookStatistics BookStatistics::read(BookStore& book, LearningRecord& record, const std::string& key, std::int32_t today)
{
    std::optional<LearningRecord::Error> fault;
    BookStatistics statistics{figuresOf(book, record, key, today, fault), {}, std::move(fault)};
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
