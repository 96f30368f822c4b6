// The learning record at its largest: a book of 32,766 questions and 1,000,000 recorded answers. Times the
// recording of one answer (goal: at most 1 ms at the 95th percentile) and the statistics window of that book,
// from reading its figures to the window painted (goal: at most 0.3 s), first with the schedules replayed from
// every answer, then with them kept by the quiz, as a learner who reviews has them. Both goals are absolute, as the
// recording of an answer and the opening of a window are waited for by a person, not weighed against other
// work. Build in Release and run on a quiet machine:
//   StatisticsBench [DIR]        the book and the record are made in DIR (default $TMPDIR), then removed

#include "book/EditBook.h"
#include "book/Question.h"
#include "book/QuestionAppender.h"
#include "content/Text.h"
#include "dialogs/StatisticsLoader.h"
#include "learning/BookFigures.h"
#include "learning/LearningRecord.h"
#include "learning/LocalDay.h"
#include "learning/QuestionDigest.h"
#include "learning/RecordMatcher.h"
#include "learning/ReviewScheduler.h"
#include "learning/ReviewStates.h"
#include "library/Library.h"
#include "library/ProgramFolder.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <vector>

using namespace sumire;

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::int32_t kQuestions = Book::kMaxQuestions;
constexpr std::int32_t kAnswers = 1000000;
constexpr int kTimedAnswers = 2000;
constexpr int kWindowRounds = 5;

std::string questionText(std::int32_t i)
{
    return "question " + std::to_string(i);
}

// The book, with counts in its index so that the histogram and the weakest questions have work to do.
std::string makeBook(const std::string& folder)
{
    const std::string path = Library(folder + "/DATA").createBook(folder + "/DATA/", "big");
    EditBook book{NoticeSink::unheard()};
    book.open(path);
    {
        QuestionAppender appender(book);
        for (std::int32_t i = 0; i < kQuestions; ++i) {
            Question question;
            question.questionSide.text = std::make_unique<Text>();
            question.questionSide.text->Set(questionText(i).c_str());
            question.answerSide.text = std::make_unique<Text>();
            question.answerSide.text->Set("answer");
            appender.add(question);
        }
        appender.commit();
    }
    book.close();
    std::FILE* index = std::fopen(path.c_str(), "r+b");
    for (std::int32_t i = 0; i < kQuestions; ++i) {
        const std::uint32_t counts[2] = {static_cast<std::uint32_t>(i % 5), static_cast<std::uint32_t>(i % 9)};
        std::fseek(index, static_cast<long>(i) * 40, SEEK_SET);
        std::fwrite(counts, sizeof counts, 1, index);
    }
    std::fclose(index);
    return path;
}

// The answers in one transaction, spread over the questions and the last year, after the record has made its
// tables.
void fillRecord(const std::string& path)
{
    {
        LearningRecord record(path);
        record.add({now(), today(), "big.IDX", 0, QuestionDigest::of(questionText(0), "answer"), QuizDirection::Forward,
                    true});
    }
    sqlite3* database = nullptr;
    sqlite3_open(path.c_str(), &database);
    sqlite3_exec(database, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(database,
                       "INSERT INTO answers(time, day, book, question, digest, reverse, right) "
                       "VALUES(?, ?, 'big.IDX', ?, ?, 0, ?)",
                       -1, &insert, nullptr);
    const std::int64_t start = now() - 365 * 86400;
    for (std::int32_t i = 1; i < kAnswers; ++i) {
        const auto question = static_cast<std::int32_t>(static_cast<std::int64_t>(i) * 7919 % kQuestions);
        const std::int64_t time = start + static_cast<std::int64_t>(i) * 365 * 86400 / kAnswers;
        sqlite3_bind_int64(insert, 1, time);
        sqlite3_bind_int(insert, 2, localDay(time));
        sqlite3_bind_int(insert, 3, question);
        sqlite3_bind_int64(insert, 4, static_cast<sqlite3_int64>(QuestionDigest::of(questionText(question), "answer")));
        sqlite3_bind_int(insert, 5, i % 3 != 0);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(database, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(database);
}

double percentile(std::vector<double> values, double at)
{
    std::ranges::sort(values);
    return values[static_cast<std::size_t>(at * static_cast<double>(values.size() - 1))];
}

void timeRecording(const std::string& path)
{
    LearningRecord record(path);
    std::vector<double> milliseconds;
    for (int i = 0; i < kTimedAnswers; ++i) {
        const std::int32_t question = (i * 31) % kQuestions;
        const RecordedAnswer answer{now(),
                                    today(),
                                    "big.IDX",
                                    question,
                                    QuestionDigest::of(questionText(question), "answer"),
                                    QuizDirection::Forward,
                                    i % 2 == 0};
        const auto begin = Clock::now();
        record.add(answer);
        milliseconds.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
    }
    const double p95 = percentile(milliseconds, 0.95);
    std::printf("record one answer: median %.3f ms, 95th percentile %.3f ms (goal <= 1 ms): %s\n",
                percentile(milliseconds, 0.5), p95, p95 <= 1.0 ? "met" : "NOT met");
}

// Stamps the end of every paint in the statistics window, and closes the window once it has painted nothing for
// a while: the charts lay themselves out after the first paint and draw again, so the window stands finished on
// screen at the end of the last paint of that first burst.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(Clock::time_point begin) : m_begin(begin)
    {
        m_idle.setSingleShot(true);
        QObject::connect(&m_idle, &QTimer::timeout, [] { QApplication::activeModalWidget()->close(); });
    }

    // None when the window never painted, as when a window manager left it unexposed.
    std::optional<double> seconds() const
    {
        if (!m_painted) {
            return std::nullopt;
        }
        return std::chrono::duration<double>(*m_painted - m_begin).count();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        // The window's class comes from the module, so it is known here by its name only.
        if (widget == nullptr || !widget->window()->inherits("sumire::StatisticsWindow")) {
            return false;
        }
        // A window that never paints is closed all the same, late.
        if (event->type() == QEvent::Show) {
            m_idle.start(kUnpaintedMilliseconds);
        }
        if (event->type() == QEvent::Paint) {
            // Queued, so that it runs once this paint and the rest of its repaint are done.
            QTimer::singleShot(0, this, [this] { m_painted = Clock::now(); });
            m_idle.start(kQuietMilliseconds);
        }
        return false;
    }

private:
    static constexpr int kQuietMilliseconds = 1000;
    static constexpr int kUnpaintedMilliseconds = 10000;
    Clock::time_point m_begin;
    std::optional<Clock::time_point> m_painted;
    QTimer m_idle;
};

// Opens the window once and returns its time to painted, if it painted.
std::optional<double> openWindow(const std::string& bookPath, const std::string& recordPath)
{
    EditBook book{NoticeSink::unheard()};
    book.open(bookPath);
    LearningRecord record(recordPath);
    PaintWatch watch(Clock::now());
    qApp->installEventFilter(&watch);
    StatisticsLoader::run(book, record, "big.IDX", ReviewScheduler(), nullptr);
    qApp->removeEventFilter(&watch);
    return watch.seconds();
}

// The first opening loads the module with Qt Charts; the learner waits for it as for the others. A window that
// never painted is opened again, up to a limit.
void timeWindow(const std::string& bookPath, const std::string& recordPath, const char* schedules)
{
    const std::optional<double> first = openWindow(bookPath, recordPath);
    std::vector<double> seconds;
    int unpainted = first ? 0 : 1;
    while (static_cast<int>(seconds.size()) < kWindowRounds && unpainted < kWindowRounds) {
        if (const std::optional<double> time = openWindow(bookPath, recordPath)) {
            seconds.push_back(*time);
        } else {
            ++unpainted;
        }
    }
    if (!first || seconds.empty()) {
        std::printf("statistics window: %d openings never painted\n", unpainted);
        return;
    }
    const double median = percentile(seconds, 0.5);
    std::printf("statistics window of %d questions and %d answers, the schedules %s, from reading the figures to "
                "painted: first (the module loaded when it is not yet) %.3f s, then %.3f to %.3f s, median %.3f s over "
                "%zu openings (goal <= 0.3 s): %s\n",
                kQuestions, kAnswers, schedules, *first, *std::ranges::min_element(seconds),
                *std::ranges::max_element(seconds), median, seconds.size(),
                std::max(*first, median) <= 0.3 ? "met" : "NOT met");
    if (unpainted > 0) {
        std::printf("(%d openings never painted and were left out)\n", unpainted);
    }
}

// Keeps the schedules of every question with one more answer, as the quiz under review does.
void keepSchedules(const std::string& bookPath, const std::string& recordPath)
{
    EditBook book{NoticeSink::unheard()};
    book.open(bookPath);
    LearningRecord record(recordPath);
    RecordMatcher matcher = RecordMatcher::forBook(book);
    const ReviewScheduler scheduler;
    ReviewStates states = ReviewStates::replay(matcher, record, "big.IDX", scheduler);
    const RecordedAnswer answer{
        now(), today(), "big.IDX", 0, QuestionDigest::of(questionText(0), "answer"), QuizDirection::Forward, true};
    ReviewCard& card = states.at(0, QuizDirection::Forward);
    card = scheduler.answer(card, true, wallTime(answer.time));
    record.add(answer, states.stored(matcher), true, scheduler.model().retention());
}

// The part of the window's time that goes to the figures: the record's sums read, then matched to the book.
void timeFigures(const std::string& bookPath, const std::string& recordPath)
{
    std::vector<double> read;
    std::vector<double> figured;
    for (int round = 0; round < kWindowRounds; ++round) {
        EditBook book{NoticeSink::unheard()};
        book.open(bookPath);
        LearningRecord record(recordPath);
        auto begin = Clock::now();
        const std::size_t days = record.days("big.IDX").size();
        const std::size_t questions = record.questions("big.IDX").size();
        read.push_back(std::chrono::duration<double>(Clock::now() - begin).count());
        record.close();
        begin = Clock::now();
        BookFigures::of(book, record, "big.IDX", today());
        figured.push_back(std::chrono::duration<double>(Clock::now() - begin).count());
        if (round == 0) {
            std::printf("the record holds %zu days and %zu questions of the book\n", days, questions);
        }
    }
    std::printf("of which the record's sums read: median %.3f s; the figures with the questions matched: median "
                "%.3f s\n",
                percentile(read, 0.5), percentile(figured, 0.5));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    StatisticsLoader::setModulePath(SUMIRE_STATISTICS_MODULE);
    const char* base = argc > 1 ? argv[1] : std::getenv("TMPDIR");
    std::string folder = std::string(base && *base ? base : "/tmp") + "/sumire-statistics-XXXXXX";
    if (!::mkdtemp(folder.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    std::filesystem::create_directory(folder + "/DATA");
    std::printf("making a book of %d questions and a record of %d answers...\n", kQuestions, kAnswers);
    const std::string bookPath = makeBook(folder);
    const std::string recordPath = ProgramFolder(folder).recordFile();
    fillRecord(recordPath);
    timeRecording(recordPath);
    timeWindow(bookPath, recordPath, "replayed");
    keepSchedules(bookPath, recordPath);
    timeWindow(bookPath, recordPath, "kept");
    timeFigures(bookPath, recordPath);
    std::filesystem::remove_all(folder);
    return 0;
}
