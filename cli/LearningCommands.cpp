/*
 * Prints the statistics of a book and the history of its answers, as text or JSON, and the history
 * also as CSV. For statistics, a single BookStatistics is gathered and rendered whole, so both
 * forms draw on the same figures. The history is instead printed row by row while the record is
 * walked, after the options have been checked. Adding answers is handed over to HistoryImport
 * before this code opens the book.
 */
#include "cli/LearningCommands.h"

#include "cli/HistoryImport.h"
#include "cli/HomeFolder.h"
#include "cli/QuestionPrinter.h"
#include "cli/RecordedBook.h"
#include "cli/ToolError.h"
#include "learning/BookStatistics.h"
#include "learning/LearningRecord.h"
#include "learning/LocalDay.h"
#include "learning/RecordMatcher.h"
#include "learning/ReviewScheduler.h"
#include "library/Preferences.h"
#include "storage/JsonWriter.h"

#include <cmath>
#include <cstdio>

namespace sumire::cli {

namespace {

// The days of the figures per day, as the statistics window first shows them.
constexpr std::int32_t kShownDays = 30;

void print(const std::string& text)
{
    // Written by length and not as a format, because the texts contain percent signs.
    std::fwrite(text.data(), 1, text.size(), stdout);
}

std::string percent(std::uint64_t part, std::uint64_t whole)
{
    char text[16];
    // A whole of 0 gives "0.0%" instead of a division by zero; 1 of 3 gives "33.3%".
    std::snprintf(text, sizeof text, "%.1f%%", whole == 0 ? 0.0 : 100.0 * static_cast<double>(part) / whole);
    return text;
}

std::string binName(std::size_t bin)
{
    // The division is a whole-number one, so the ranges reach 100 only when the number of bins
    // divides 100. With 10 bins the step is 10, and bin 3 is "30-40%".
    const std::size_t step = 100 / BookFigures::kHistogramBins;
    return std::to_string(bin * step) + "-" + std::to_string((bin + 1) * step) + "%";
}

std::string scheduleText(const ScheduleFigures& schedule)
{
    std::string out = "\n復習の予定 (出題方向ごとに数えます)\n今日の復習\t" + std::to_string(schedule.dueToday()) +
                      "\nうち期限切れ\t" + std::to_string(schedule.overdue()) + "\n";
    out += "\n今後 " + std::to_string(ScheduleFigures::kForecastDays) + " 日間の復習 (期日のある日)\n日付\t問題数\n";
    // Entry 0 of the forecast is tomorrow, so the date is tomorrow plus the position. Days with
    // nothing due are left out here, while the JSON keeps them.
    for (std::size_t i = 0; i < schedule.forecast().size(); ++i) {
        if (schedule.forecast()[i] > 0) {
            out += dayText(schedule.tomorrow() + static_cast<std::int32_t>(i)) + "\t" +
                   std::to_string(schedule.forecast()[i]) + "\n";
        }
    }
    out += "\n想起率の分布 (学習を始めた問題 " + std::to_string(schedule.started()) + ")\n";
    for (std::size_t bin = 0; bin < schedule.recall().size(); ++bin) {
        out += binName(bin) + "\t" + std::to_string(schedule.recall()[bin]) + "\n";
    }
    // Without a retention a dash is shown, as "0.0%" would read as nothing remembered. The target
    // is a fraction, scaled to thousandths to fit percent: 0.9 becomes 900 of 1000, printed as
    // "90.0%". Rounding keeps a product just under 900 from being cut to 899.
    out += "\n実際の記憶率 (" + std::to_string(ScheduleFigures::kRetentionDays) + " 日間の復習)\t" +
           (schedule.retention() ? percent(static_cast<std::uint64_t>(schedule.rightReviews()),
                                           static_cast<std::uint64_t>(schedule.reviews()))
                                 : "-") +
           "\n復習の解答数\t" + std::to_string(schedule.reviews()) + "\n目標の記憶率\t" +
           percent(static_cast<std::uint64_t>(std::lround(schedule.targetRetention() * 1000)), 1000) + "\n";
    return out;
}

std::string statsText(const BookStatistics& statistics, EditBook& book)
{
    const BookFigures& figures = statistics.figures;
    // The rate is empty when there is none to give, and a dash then takes its place. The
    // percentage is worked out from the two totals, not from the rate itself.
    std::string out = "問題数\t" + std::to_string(figures.questions()) + "\n未出題\t" +
                      std::to_string(figures.neverAsked()) + "\n延べ出題数\t" + std::to_string(figures.askedInAll()) +
                      "\n正解率\t" + (figures.rightRate() ? percent(figures.rightInAll(), figures.askedInAll()) : "-") +
                      "\n今日の解答数\t" + std::to_string(figures.answersToday()) + "\n7日間の解答数\t" +
                      std::to_string(figures.answersLastWeek()) + "\n\n正解率の分布 (問題数)\n";
    for (std::size_t bin = 0; bin < figures.histogram().size(); ++bin) {
        out += binName(bin) + "\t" + std::to_string(figures.histogram()[bin]) + "\n";
    }
    out += "\n日ごとの解答 (" + std::to_string(kShownDays) + " 日間、解答のあった日)\n日付\t解答数\t正解率\n";
    for (const DayFigure& day : figures.days(kShownDays)) {
        if (day.answers > 0) {
            out +=
                dayText(day.day) + "\t" + std::to_string(day.answers) + "\t" + percent(day.right, day.answers) + "\n";
        }
    }
    // The schedule must be present here; stats throws before rendering when the record could not
    // be read.
    out += scheduleText(*statistics.schedule);
    out += "\n苦手な問題 (2回以上出題した問題のうち正解率の低い " + std::to_string(BookFigures::kWeakest) +
           " 問)\n番号\t正解\t出題\t問題文\n";
    // The weakest figures and weakQuestions run in parallel: entry i of one belongs to entry i of
    // the other. The index also finds the question's record in the book, and 1 is added only for
    // display.
    for (std::size_t i = 0; i < figures.weakest().size(); ++i) {
        const std::int32_t index = figures.weakest()[i].index;
        out += QuestionPrinter::summary(index + 1, book.records()[static_cast<std::size_t>(index)],
                                        statistics.weakQuestions[i]);
    }
    return out;
}

void count(JsonWriter& out, const char* name, std::uint64_t value)
{
    out.key(name);
    // The writer is given signed 64-bit numbers, so a count has to stay below 2 to the power 63 to
    // come out unchanged.
    out.value(static_cast<std::int64_t>(value));
}

void scheduleJson(JsonWriter& out, const ScheduleFigures& schedule)
{
    count(out, "dueToday", static_cast<std::uint64_t>(schedule.dueToday()));
    count(out, "overdue", static_cast<std::uint64_t>(schedule.overdue()));
    out.key("forecast");
    out.beginArray();
    // Days with nothing due are kept with a 0, so the array has one object for each day of the
    // forecast.
    for (std::size_t i = 0; i < schedule.forecast().size(); ++i) {
        out.beginObject();
        out.key("date");
        out.value(dayText(schedule.tomorrow() + static_cast<std::int32_t>(i)));
        count(out, "due", static_cast<std::uint64_t>(schedule.forecast()[i]));
        out.endObject();
    }
    out.endArray();
    count(out, "started", static_cast<std::uint64_t>(schedule.started()));
    out.key("recall");
    out.beginArray();
    // The position in the array is all that tells which range a number belongs to, so empty bins
    // must be written too.
    for (const std::int32_t questions : schedule.recall()) {
        out.value(std::int64_t{questions});
    }
    out.endArray();
    count(out, "reviews", static_cast<std::uint64_t>(schedule.reviews()));
    count(out, "rightReviews", static_cast<std::uint64_t>(schedule.rightReviews()));
    out.key("retention");
    // Null keeps a missing rate apart from a rate of 0.
    schedule.retention() ? out.decimal(*schedule.retention()) : out.null();
    out.key("targetRetention");
    out.decimal(schedule.targetRetention());
}

std::string statsJson(const BookStatistics& statistics)
{
    const BookFigures& figures = statistics.figures;
    JsonWriter out;
    out.beginObject();
    count(out, "questions", static_cast<std::uint64_t>(figures.questions()));
    count(out, "neverAsked", static_cast<std::uint64_t>(figures.neverAsked()));
    count(out, "askedInAll", figures.askedInAll());
    count(out, "rightInAll", figures.rightInAll());
    out.key("rightRate");
    figures.rightRate() ? out.decimal(*figures.rightRate()) : out.null();
    count(out, "answersToday", figures.answersToday());
    count(out, "answersLast7Days", figures.answersLastWeek());
    out.key("histogram");
    out.beginArray();
    for (const std::uint32_t questions : figures.histogram()) {
        out.value(std::int64_t{questions});
    }
    out.endArray();
    out.key("days");
    out.beginArray();
    // Unlike the text table, days without answers stay in the list with counts of 0.
    for (const DayFigure& day : figures.days(kShownDays)) {
        out.beginObject();
        out.key("date");
        out.value(dayText(day.day));
        count(out, "answers", day.answers);
        count(out, "right", day.right);
        out.endObject();
    }
    out.endArray();
    scheduleJson(out, *statistics.schedule);
    out.key("weakest");
    out.beginArray();
    for (std::size_t i = 0; i < figures.weakest().size(); ++i) {
        const WeakQuestion& weak = figures.weakest()[i];
        out.beginObject();
        // The index is widened before 1 is added, so index 0 becomes number 1 without overflow at
        // the top of its range.
        count(out, "number", static_cast<std::uint64_t>(weak.index) + 1);
        count(out, "rightCount", weak.right);
        count(out, "askedCount", weak.asked);
        out.key("question");
        const Question& question = statistics.weakQuestions[i];
        // A question side without text gives null rather than an empty string.
        question.questionSide.hasText() ? out.value(QuestionPrinter::text(question.questionSide)) : out.null();
        out.endObject();
    }
    out.endArray();
    out.endObject();
    return out.text();
}

const char* directionName(QuizDirection direction, bool csv)
{
    // The English words are for programs: answerJson asks for them as well by passing true, though
    // it writes no CSV.
    if (csv) {
        return direction == QuizDirection::Reverse ? "reverse" : "forward";
    }
    return direction == QuizDirection::Reverse ? "答え→問題" : "問題→答え";
}

// One answer as history --json gives it, on a line of its own.
std::string answerJson(const RecordedAnswer& answer, std::int32_t number)
{
    JsonWriter out;
    out.beginObject();
    out.key("time");
    out.value(localTimeText(answer.time));
    out.key("number");
    out.value(std::int64_t{number});
    out.key("direction");
    out.value(directionName(answer.direction, true));
    out.key("right");
    out.value(answer.right);
    out.endObject();
    return out.text();
}

} // namespace

int LearningCommands::stats(const Arguments& arguments)
{
    arguments.expectPositional(1, 1);
    // Loaded before the statistics are read, because the scheduler needs the retention, turned
    // from a percentage into a fraction.
    Preferences preferences(HomeFolder::of(arguments).preferencesFile());
    preferences.load();
    RecordedBook book(arguments);
    EditBook& edit = book.opened.book();
    const BookStatistics statistics =
        BookStatistics::read(edit, book.record, book.key, ReviewScheduler(preferences.retention() / 100.0), now());
    // The tool that cannot read the record fails, rather than print figures without it.
    if (statistics.recordError) {
        throw *statistics.recordError;
    }
    print(arguments.has("--json") ? statsJson(statistics) : statsText(statistics, edit));
    book.opened.close();
    return 0;
}

int LearningCommands::history(const Arguments& arguments)
{
    arguments.expectPositional(1, 1);
    // This comes before the book is opened, as HistoryImport opens it itself. The --csv and --json
    // options are not looked at on this path.
    if (arguments.has("--add")) {
        return HistoryImport::run(arguments);
    }
    RecordedBook book(arguments);
    const bool csv = arguments.has("--csv");
    const bool json = arguments.has("--json");
    // Checked before the first print, so a refused call leaves no half-written output.
    if (csv && json) {
        throw ToolError::usage("--csv と --json はどちらか一方だけを指定してください。");
    }
    // The JSON bracket has no line break after it: the first answer brings its own, and an empty
    // history closes as "[]". CSV lines end in a carriage return and line feed, the header
    // included.
    print(json ? "[" : csv ? "time,number,direction,right\r\n" : "日時\t問題番号\t出題方向\t結果\n");
    RecordMatcher matcher = RecordMatcher::forBook(book.opened.book());
    bool first = true;
    book.record.forEachAnswer(book.key, [&](const RecordedAnswer& answer) {
        // An answer that matches no question of the book is left out. The number shown comes from
        // the match, not from the index recorded with the answer, so it is the question's place in
        // the book as opened.
        const std::optional<std::int32_t> index = matcher.match(answer.index, answer.digest);
        if (!index) {
            return;
        }
        const std::string number = std::to_string(*index + 1);
        if (json) {
            // The comma is put before an answer rather than after it, since the walk cannot tell
            // which answer is the last.
            print((first ? "\n" : ",\n") + answerJson(answer, *index + 1));
        } else {
            const char* direction = directionName(answer.direction, csv);
            print(csv ? localTimeText(answer.time) + "," + number + "," + direction + "," + (answer.right ? "1" : "0") +
                            "\r\n"
                      : localTimeText(answer.time) + "\t" + number + "\t" + direction + "\t" +
                            (answer.right ? "正解" : "不正解") + "\n");
        }
        // Reached only by printed answers, so one left out at the start does not cause a stray
        // comma.
        first = false;
    });
    if (json) {
        print(first ? "]\n" : "\n]\n");
    }
    book.opened.close();
    return 0;
}

} // namespace sumire::cli
