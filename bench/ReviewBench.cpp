// Times the schedule of reviews on the largest book: 32,766 questions with 1,000,000 recorded answers, over two
// years, in both directions. It reports each operation against its goal: opening the book under review, which
// reads the schedules the quiz kept (0.1 s); choosing the next question (1 ms); recording a mark with its
// schedule, at the 95th percentile (1 ms); and replaying every answer when the kept schedules are outdated (2 s).
//   ReviewBench
// Build in Release for figures worth reading.

#include "bench/BenchScratch.h"
#include "book/CompanionPaths.h"
#include "book/EditBook.h"
#include "book/QuestionAppender.h"
#include "book/QuizBook.h"
#include "learning/AnswerRecorder.h"
#include "learning/LearningRecord.h"
#include "learning/LocalDay.h"
#include "learning/QuestionDigest.h"
#include "learning/RecordMatcher.h"
#include "learning/ReviewQueue.h"
#include "platform/posix/File.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

using namespace sumire;

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kAnswers = 1000000;
const std::string kKey = "REVIEW.IDX";

// Wall time of one call, in seconds. The clock is steady, so a change of the system time during a
// run can't distort it.
double seconds(const std::function<void()>& work)
{
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The value at rank `share` of the sorted list: 0.5 of 11 values takes index 5, the middle one,
// and 0.95 of 300 takes index 285. The index is capped at the last element, so a share of 1 gives
// the largest. There must be at least one value. The list comes by value, so sorting leaves the
// caller's order alone.
double percentile(std::vector<double> values, double share)
{
    std::ranges::sort(values);
    return values[std::min(values.size() - 1, static_cast<std::size_t>(share * static_cast<double>(values.size())))];
}

// Both `value` and `goal` are in seconds and are printed in milliseconds; a value equal to its
// goal counts as met.
void report(const char* what, double value, double goal)
{
    std::printf("%-58s %10.3f ms   goal %8.1f ms   %s\n", what, value * 1e3, goal * 1e3,
                value <= goal ? "met" : "MISSED");
}

// The number goes into both texts, so no two questions of the book read alike.
Question textQuestion(std::int32_t number)
{
    Question question;
    question.questionSide.text = std::make_unique<Text>();
    question.questionSide.text->Set(("question number " + std::to_string(number)).c_str());
    question.answerSide.text = std::make_unique<Text>();
    question.answerSide.text->Set(("its answer, " + std::to_string(number)).c_str());
    return question;
}

// Creates the index and its four companions empty, then fills the book to `Book::kMaxQuestions`
// through one appender and a single commit. Whatever stood at those paths is lost.
void writeBook(const std::string& index)
{
    for (const std::string& path : {index, companionPaths(index)[0], companionPaths(index)[1], companionPaths(index)[2],
                                    companionPaths(index)[3]}) {
        File(path, File::Mode::CreateTruncate);
    }
    EditBook book{NoticeSink::unheard()};
    book.open(index);
    QuestionAppender appender(book);
    for (std::int32_t number = 1; number <= Book::kMaxQuestions; ++number) {
        appender.add(textQuestion(number));
    }
    appender.commit();
    book.close();
}

// A million answers over the two years before now: each question answered about 15 times in each direction, most
// of them right, at times that grow as a learner's would.
void writeRecord(LearningRecord& record, const std::vector<std::uint64_t>& digests)
{
    // The fixed seed draws the same questions, directions and marks on every run; only the times
    // move with the clock.
    std::mt19937 random(7);
    // The record ends a day before now, so the marks made later in the run come after all of these
    // answers.
    const std::int64_t end = now() - 86400;
    const std::int64_t start = end - 2 * 365 * 86400;
    std::vector<RecordedAnswer> answers;
    answers.reserve(kAnswers);
    for (std::size_t i = 0; i < kAnswers; ++i) {
        const auto index = static_cast<std::int32_t>(random() % digests.size());
        // Multiplying before dividing keeps the fraction of the step: two years are 63,072,000 s,
        // so answers lie 63.072 s apart, and answer 500,000 falls exactly 31,536,000 s after the
        // start.
        const std::int64_t time = start + static_cast<std::int64_t>(i) * (end - start) / kAnswers;
        answers.push_back({time, localDay(time), kKey, index, digests[static_cast<std::size_t>(index)],
                           random() % 2 ? QuizDirection::Reverse : QuizDirection::Forward, random() % 10 < 8});
    }
    record.addAll(answers);
}

} // namespace

int main()
{
    // Declared first, so it is destroyed last, after the book and the record that keep their files
    // in it.
    const sumire::ScratchDirectory dir = sumire::bench::scratch();
    const std::string index = dir.file(kKey);
    std::printf("writing a book of %d questions and a record of %zu answers...\n", Book::kMaxQuestions, kAnswers);
    writeBook(index);
    QuizBook book{NoticeSink::unheard()};
    book.open(index);
    // Filled in question order, since `writeRecord` looks up a question's digest by its index.
    std::vector<std::uint64_t> digests;
    for (std::int32_t i = 0; i < book.count(); ++i) {
        Question question;
        book.readTexts(i, question);
        digests.push_back(QuestionDigest::of(question));
    }
    LearningRecord record(dir.file("SUMIRE.DB"));
    writeRecord(record, digests);
    record.close();

    const ReviewScheduler scheduler(0.9);
    std::vector<double> rebuilds;
    for (int round = 0; round < 3; ++round) {
        // The matcher is built anew inside the timing, so each round pays for the book's texts as
        // well as for the replay.
        rebuilds.push_back(seconds([&] {
            RecordMatcher matcher = RecordMatcher::forBook(book);
            ReviewStates::replay(matcher, record, kKey, scheduler);
        }));
    }
    report("full rebuild: read the texts, replay 1,000,000 answers", percentile(rebuilds, 0.5), 2.0);
    // The callback does nothing, which leaves the cost of the reading alone. This part and the
    // next are timed once and have no goal.
    const double reading = seconds([&] { record.forEachAnswer(kKey, [](const RecordedAnswer&) {}); });
    std::printf("  of which reading the answers from the record                %10.3f ms\n", reading * 1e3);
    const double texts = seconds([&] {
        RecordMatcher matcher = RecordMatcher::forBook(book);
        for (std::int32_t i = 0; i < book.count(); ++i) {
            matcher.digestAt(i);
        }
    });
    std::printf("  of which reading the book's texts for their digests         %10.3f ms\n", texts * 1e3);

    // The first answer under review stores every schedule of the book; each after it, its own.
    ReviewQueue queue(0.9, 20, now);
    queue.load(RecordMatcher::forBook(book), record, kKey);
    AnswerRecorder recorder(record);
    const QuizRange range{0, book.count(), true};
    std::optional<std::int32_t> first = queue.pick(range, QuizDirection::Forward);
    // Reading the question's texts is counted here, unlike in the rounds further down, where it
    // stays outside the timing.
    const double store = seconds([&] {
        Question question;
        book.readTexts(*first, question);
        recorder.record(kKey, *first, question, QuizDirection::Forward, true, &queue);
    });
    // 65,532 is 32,766 questions times two directions.
    report("first mark: its answer and all 65,532 schedules stored", store, 1.0);

    std::vector<double> opens;
    for (int round = 0; round < 11; ++round) {
        // Closing stays outside the timing. These rounds must follow the first mark, which stored
        // the schedules that `load` is to find.
        book.close();
        opens.push_back(seconds([&] {
            book.open(index);
            queue.load(RecordMatcher::forBook(book), record, kKey);
        }));
    }
    report("open the book under review (the kept schedules), median", percentile(opens, 0.5), 0.1);

    std::vector<double> picks;
    std::vector<double> marks;
    for (int round = 0; round < 300; ++round) {
        std::optional<std::int32_t> picked;
        // The pick is timed before its result is checked, so a last pick that finds nothing still
        // counts and `picks` can be one longer than `marks`.
        picks.push_back(seconds([&] { picked = queue.pick(range, QuizDirection::Forward); }));
        if (!picked) {
            break;
        }
        Question question;
        book.readTexts(*picked, question);
        // Every fifth mark, from round 0 on, is wrong: 60 of 300. The queue goes along with each
        // mark, so its schedule is part of the time.
        marks.push_back(
            seconds([&] { recorder.record(kKey, *picked, question, QuizDirection::Forward, round % 5 != 0, &queue); }));
    }
    report("next(): choose the next question, median", percentile(picks, 0.5), 0.001);
    report("next(): choose the next question, 95th percentile", percentile(picks, 0.95), 0.001);
    report("record a mark with its schedule, median", percentile(marks, 0.5), 0.001);
    report("record a mark with its schedule, 95th percentile", percentile(marks, 0.95), 0.001);
    std::printf("(%zu marks; the record kept them all: %s)\n", marks.size(), recorder.stopped() ? "no" : "yes");
    return 0;
}
