/*
 * Answers the due command with a table or JSON of the review schedule of one book. The options
 * that set the time and the quiz directions are read first, so a bad one is refused before the
 * book is opened. The learning record is then turned into review states, the states into figures,
 * and the figures into one string that is written in a single call. Both renderers take the same
 * figures and treat a question without a retrievability as not begun, giving it no memory values
 * and no due date.
 */
#include "cli/DueCommand.h"

#include "cli/HomeFolder.h"
#include "cli/RecordedBook.h"
#include "cli/ToolError.h"
#include "learning/DueFigures.h"
#include "learning/LocalDay.h"
#include "learning/RecordMatcher.h"
#include "learning/ReviewScheduler.h"
#include "learning/ReviewStates.h"
#include "library/Preferences.h"
#include "storage/JsonWriter.h"

#include <cstdio>
#include <vector>

namespace sumire::cli {

namespace {

const char* stateName(ReviewState state)
{
    // There is no default label, so a compiler can warn when a state is added; New leaves the
    // switch for the return below.
    switch (state) {
    case ReviewState::Learning:
        return "learning";
    case ReviewState::Review:
        return "review";
    case ReviewState::Relearning:
        return "relearning";
    case ReviewState::New:
        break;
    }
    return "new";
}

const char* directionName(QuizDirection direction)
{
    return direction == QuizDirection::Reverse ? "reverse" : "forward";
}

std::string fixed(double value, int decimals)
{
    // The buffer holds 31 characters and the terminator, and snprintf cuts a longer number rather
    // than writing past it. With 2 decimals, 3.14159 becomes "3.14".
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::int64_t timeOf(const Arguments& arguments)
{
    const std::optional<std::string> at = arguments.value("--at");
    if (!at) {
        return now();
    }
    const LocalTimeReading reading = readLocalTime(*at);
    if (reading.kind == LocalTimeReading::Malformed) {
        throw ToolError::usage("--at の日時「" + *at + "」が YYYY-MM-DD HH:MM:SS として読めません");
    }
    // A clock put forward from 2:00 to 3:00 has no 2:30, so such a reading names no moment and
    // cannot be used.
    if (reading.kind == LocalTimeReading::Skipped) {
        throw ToolError{"--at の日時「" + *at + "」は夏時間の切り替えで飛ばされる時刻です"};
    }
    return reading.time;
}

std::vector<QuizDirection> directionsOf(const Arguments& arguments)
{
    const std::optional<std::string> direction = arguments.value("--direction");
    if (!direction) {
        // Without the option both directions are listed. The words are compared exactly, so
        // "Reverse" with a capital is refused.
        return {QuizDirection::Forward, QuizDirection::Reverse};
    }
    if (*direction != "forward" && *direction != "reverse") {
        throw ToolError::usage("--direction は forward か reverse です: " + *direction);
    }
    return {*direction == "reverse" ? QuizDirection::Reverse : QuizDirection::Forward};
}

std::string text(const DueFigures& figures)
{
    std::string out = "番号\t出題方向\t状態\t安定度\t難易度\t想起率\t期日\n";
    for (const DueFigures::Question& question : figures.questions()) {
        out += std::to_string(question.index + 1) + "\t" + directionName(question.direction) + "\t" +
               stateName(question.card.state);
        // The four dashes stand for the four values a question not begun lacks, so that the row
        // keeps its seven columns.
        if (question.retrievability) {
            out += "\t" + fixed(question.card.memory.stability, 2) + "\t" + fixed(question.card.memory.difficulty, 2) +
                   "\t" + fixed(*question.retrievability, 3) + "\t" + wallTimeText(question.card.due) + "\n";
        } else {
            out += "\t-\t-\t-\t-\n";
        }
    }
    return out + "\n今すぐ復習\t" + std::to_string(figures.dueNow()) + "\n今日の復習\t" +
           std::to_string(figures.dueToday()) + "\n今日の新しい問題\t" + std::to_string(figures.newToday()) + "\n";
}

std::string json(const DueFigures& figures)
{
    JsonWriter out;
    out.beginObject();
    out.key("questions");
    out.beginArray();
    for (const DueFigures::Question& question : figures.questions()) {
        out.beginObject();
        out.key("number");
        // The index is widened before 1 is added; index 0 is shown as question 1.
        out.value(std::int64_t{question.index} + 1);
        out.key("direction");
        out.value(directionName(question.direction));
        out.key("state");
        out.value(stateName(question.card.state));
        // The keys are written for a question not begun too, with null values, so the objects in
        // the array have the same shape.
        const bool begun = question.retrievability.has_value();
        out.key("stability");
        begun ? out.decimal(question.card.memory.stability) : out.null();
        out.key("difficulty");
        begun ? out.decimal(question.card.memory.difficulty) : out.null();
        out.key("retrievability");
        begun ? out.decimal(*question.retrievability) : out.null();
        out.key("due");
        begun ? out.value(wallTimeText(question.card.due)) : out.null();
        out.endObject();
    }
    out.endArray();
    // The list compiles only while the three figures share one type, since its pairs must all be
    // of the same type.
    for (const auto& [name, value] : {std::pair{"dueNow", figures.dueNow()}, std::pair{"dueToday", figures.dueToday()},
                                      std::pair{"newToday", figures.newToday()}}) {
        out.key(name);
        out.value(std::int64_t{value});
    }
    out.endObject();
    return out.text();
}

} // namespace

int DueCommand::run(const Arguments& arguments)
{
    arguments.expectPositional(1, 1);
    const std::int64_t time = timeOf(arguments);
    const std::vector<QuizDirection> directions = directionsOf(arguments);
    Preferences preferences(HomeFolder::of(arguments).preferencesFile());
    preferences.load();
    // The preference is a percentage and the scheduler takes a fraction: 90 becomes 0.9.
    const ReviewScheduler scheduler(preferences.retention() / 100.0);
    RecordedBook book(arguments);
    RecordMatcher matcher = RecordMatcher::forBook(book.opened.book());
    // A time given may lie before answers recorded since: those are left out.
    const ReviewStates states = arguments.has("--at")
                                    ? ReviewStates::replay(matcher, book.record, book.key, scheduler, time)
                                    : ReviewStates::load(matcher, book.record, book.key, scheduler);
    // The figures are taken at the same moment the replay stops at, so that states and due counts
    // agree.
    const DueFigures figures(states, scheduler, preferences.newPerDay(), time, directions);
    const std::string out = arguments.has("--json") ? json(figures) : text(figures);
    std::fwrite(out.data(), 1, out.size(), stdout);
    book.opened.close();
    return 0;
}

} // namespace sumire::cli
