// The statistics window read through its controls: the figures, the data of its charts for a known record, the
// span switched as the user switches it, and a weak question chosen by a double-click.
#include "statistics/StatisticsWindow.h"
#include "book/EditBook.h"
#include "content/Cp932.h"
#include "dialogs/StatisticsLoader.h"
#include "learning/LearningRecord.h"
#include "learning/QuestionDigest.h"
#include "learning/RecordMatcher.h"
#include "learning/ReviewScheduler.h"
#include "learning/ReviewStates.h"
#include "library/ProgramFolder.h"
#include "platform/qt/MessageBox.h"
#include "statistics/ForecastChart.h"
#include "support/IndexFile.h"
#include "support/TempDir.h"
#include "support/TimeZone.h"
#include "windowsupport/Controls.h"
#include "windowsupport/LibraryFixture.h"

#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QLabel>
#include <QLineSeries>
#include <QTest>
#include <QTreeWidget>
#include <QValueAxis>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <tuple>

using namespace sumire;
using namespace sumire::test;

namespace {

using Id = StatisticsWindow::ControlId;

constexpr std::int32_t kToday = 20000;

// Four questions, two asked twice or more; answers today, four days ago and 60 days ago.
BookFigures knownFigures()
{
    const std::vector<IndexRecord> records = {counts(1, 4), counts(0, 0), counts(3, 3), counts(1, 1)};
    const std::vector<DayFigure> days = {{kToday, 4, 1}, {kToday, 1, 1}, {kToday - 4, 2, 2}, {kToday - 60, 2, 1}};
    return BookFigures(records, days, kToday);
}

// What the window shows of `figures` without a schedule, the weakest questions' texts `weakTexts`.
StatisticsContent contentOf(BookFigures figures, std::vector<QString> weakTexts = {})
{
    return {std::move(figures), std::move(weakTexts), QStringLiteral("基本"), {}, std::nullopt};
}

QString label(const QWidget* window, int id)
{
    return control<QLabel>(window, id)->text();
}

QList<QPointF> points(const QWidget* window, int series)
{
    const QChart* chart = control<QChartView>(window, Id::DayChartId)->chart();
    return static_cast<QLineSeries*>(chart->series().at(series))->points();
}

// The days of `list` by their distance from today, and their values.
std::vector<std::pair<int, qreal>> byDay(const QList<QPointF>& list)
{
    std::vector<std::pair<int, qreal>> days;
    const qreal last = list.back().x();
    for (const QPointF& point : list) {
        days.emplace_back(qRound((point.x() - last) / 86400000.0), point.y());
    }
    return days;
}

TEST(StatisticsWindowTest, ShowsTheFiguresAndTheChartsOfAKnownRecord)
{
    StatisticsWindow window(contentOf(knownFigures(), {QStringLiteral("犬"), QStringLiteral("鳥")}), nullptr);
    window.show();
    EXPECT_EQ(label(&window, Id::QuestionsId), QStringLiteral("4"));
    EXPECT_EQ(label(&window, Id::NeverAskedId), QStringLiteral("1"));
    EXPECT_EQ(label(&window, Id::AskedInAllId), QStringLiteral("8"));
    EXPECT_EQ(label(&window, Id::RightRateId), QStringLiteral("62.5 %"));
    EXPECT_EQ(label(&window, Id::TodayId), QStringLiteral("5"));
    EXPECT_EQ(label(&window, Id::LastWeekId), QStringLiteral("7"));

    // 30 days of answers, the right rate only on the days with answers.
    const QList<QPointF> answers = points(&window, 0);
    ASSERT_EQ(answers.size(), 30);
    EXPECT_EQ(byDay(answers).back(), std::make_pair(0, 5.0));
    EXPECT_EQ(byDay(answers)[25], std::make_pair(-4, 2.0));
    EXPECT_EQ(byDay(points(&window, 1)), (std::vector<std::pair<int, qreal>>{{-4, 100.0}, {0, 40.0}}));

    auto* span = control<QComboBox>(&window, Id::SpanId);
    span->setFocus();
    QTest::keyClick(span, Qt::Key_Down);
    EXPECT_EQ(points(&window, 0).size(), 90);
    EXPECT_EQ(byDay(points(&window, 1)).front(), std::make_pair(-60, 50.0));
    QTest::keyClick(span, Qt::Key_Down);
    EXPECT_EQ(points(&window, 0).size(), 61);

    const QChart* histogram = control<QChartView>(&window, Id::HistogramId)->chart();
    const QBarSet* set = static_cast<QBarSeries*>(histogram->series().at(0))->barSets().at(0);
    const std::vector<qreal> bins = {0, 0, 1, 0, 0, 0, 0, 0, 0, 2};
    for (int bin = 0; bin < 10; ++bin) {
        EXPECT_EQ(set->at(bin), bins[static_cast<std::size_t>(bin)]) << bin;
    }
}

// The counts of both charts are labelled on whole steps from 0 to the most or a little past it: the labels of
// ticks between whole numbers (0, 0.4, 0.8, ... shown as 0, 0, 1, ...) would read the same twice.
TEST(StatisticsWindowTest, CountAxesTickOnWholeNumbers)
{
    const struct {
        std::uint32_t most;
        qreal top;
        int ticks;
    } cases[] = {{1, 1, 2}, {2, 2, 3}, {5, 5, 6}, {6, 6, 4}, {7, 8, 5}, {11, 15, 4}, {999, 1000, 6}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.most);
        // `most` questions each asked once, all today: `most` answers in the day and in one bin.
        const std::vector<IndexRecord> records(row.most, counts(0, 1));
        const std::vector<DayFigure> days = {{kToday, row.most, 0}};
        const BookFigures figures(records, days, kToday);
        StatisticsWindow window(contentOf(figures), nullptr);
        for (const int id : {Id::DayChartId, Id::HistogramId}) {
            const auto* axis =
                static_cast<const QValueAxis*>(control<QChartView>(&window, id)->chart()->axes(Qt::Vertical).at(0));
            EXPECT_EQ(axis->min(), 0);
            if (id == Id::DayChartId) {
                // The same whole steps, with room above the top one for a point on it to be drawn whole.
                EXPECT_EQ(axis->tickType(), QValueAxis::TicksDynamic);
                EXPECT_EQ(axis->tickAnchor(), 0);
                EXPECT_DOUBLE_EQ(axis->tickInterval(), row.top / (row.ticks - 1));
                EXPECT_GT(axis->max(), row.top);
                EXPECT_LT(axis->max(), row.top + axis->tickInterval());
                continue;
            }
            EXPECT_EQ(axis->max(), row.top) << id;
            EXPECT_EQ(axis->tickCount(), row.ticks) << id;
        }
    }
}

// The dates are labelled on whole days at equal steps counted back from today, and the axis leaves half a day at
// each end, so that today's points are drawn whole.
TEST(StatisticsWindowTest, DatesTickEvenlyFromTodayWithTheEndPointsInside)
{
    StatisticsWindow window(contentOf(knownFigures()), nullptr);
    auto* span = control<QComboBox>(&window, Id::SpanId);
    const struct {
        int days;
        int step;
    } cases[] = {{30, 5}, {90, 14}, {61, 10}};
    constexpr qreal kDay = 86400000.0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.days);
        span->setCurrentIndex(&c - cases);
        auto* dates = static_cast<QCategoryAxis*>(
            control<QChartView>(&window, Id::DayChartId)->chart()->axes(Qt::Horizontal).at(0));
        const QList<QPointF> answers = points(&window, 0);
        ASSERT_EQ(answers.size(), c.days);
        const QStringList labels = dates->categoriesLabels();
        ASSERT_GE(labels.size(), 2);
        EXPECT_LE(labels.size(), 7);
        EXPECT_EQ(labels.back(), QDate(1970, 1, 1).addDays(kToday).toString(QStringLiteral("M/d")));
        EXPECT_EQ(dates->endValue(labels.back()), answers.back().x());
        for (qsizetype i = 1; i < labels.size(); ++i) {
            EXPECT_EQ(qRound((dates->endValue(labels[i]) - dates->endValue(labels[i - 1])) / kDay), c.step);
        }
        EXPECT_EQ(dates->max(), answers.back().x() + kDay / 2);
        EXPECT_EQ(dates->min(), answers.front().x() - kDay / 2);
    }
}

TEST(StatisticsWindowTest, ADoubleClickOnAWeakQuestionClosesTheWindowWithItChosen)
{
    StatisticsWindow window(contentOf(knownFigures(), {QStringLiteral("犬"), QStringLiteral("鳥")}), nullptr);
    window.show();
    auto* list = control<QTreeWidget>(&window, Id::WeakestId);
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("1"));
    EXPECT_EQ(list->topLevelItem(0)->text(3), QStringLiteral("25.0 %"));
    EXPECT_EQ(list->topLevelItem(0)->text(4), QStringLiteral("犬"));
    const QRect row = list->visualItemRect(list->topLevelItem(1));
    // A double-click as the system delivers it: a click, then the second press that makes it double.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.chosen(), 2);
}

// By keys alone, from the first moment: the span, the weakest questions and 閉じる in turn, the charts passed by,
// and Enter in the list opening the weakest question, which stands current with its focus drawn.
TEST(StatisticsWindowTest, TheKeyboardWalksTheSpanTheWeakestAndCloseAndEnterOpensTheWeakest)
{
    StatisticsWindow window(contentOf(knownFigures(), {QStringLiteral("犬"), QStringLiteral("鳥")}), nullptr);
    onNextModal([&](QWidget*) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        const auto tab = [] {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            return QApplication::focusWidget();
        };
        EXPECT_EQ(QApplication::focusWidget(), control(&window, Id::SpanId));
        EXPECT_EQ(tab(), control(&window, Id::WeakestId));
        EXPECT_EQ(tab(), control(&window, Id::CloseId));
        EXPECT_EQ(tab(), control(&window, Id::SpanId));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        if (window.isVisible()) {
            window.reject();
        }
    });
    window.exec();
    EXPECT_EQ(window.chosen(), 0);
}

TEST(StatisticsWindowTest, NothingRecordedOrAskedYetIsAPlainMessageAndTheChartsFollowTheWindowsFont)
{
    const std::vector<IndexRecord> never = {counts(0, 0)};
    QWidget owner;
    QFont font = owner.font();
    font.setPixelSize(23);
    owner.setFont(font);
    StatisticsWindow empty(contentOf(BookFigures(never, {}, kToday)), &owner);
    empty.show();
    EXPECT_TRUE(control<QLabel>(&empty, Id::NoRecordId)->isVisible());
    EXPECT_FALSE(control<QChartView>(&empty, Id::DayChartId)->isVisible());
    EXPECT_FALSE(control<QComboBox>(&empty, Id::SpanId)->isEnabled());
    EXPECT_TRUE(control<QLabel>(&empty, Id::NothingAskedId)->isVisible());
    EXPECT_EQ(empty.findChild<QChartView*>(QString::number(Id::HistogramId)), nullptr);

    StatisticsWindow known(contentOf(knownFigures()), &owner);
    for (const int id : {Id::DayChartId, Id::HistogramId}) {
        for (const QAbstractAxis* axis : control<QChartView>(&known, id)->chart()->axes()) {
            EXPECT_EQ(axis->labelsFont().pixelSize(), 23);
        }
    }
}

// A damaged record and another program's database at the record's path: the window names the file and what is
// wrong with it, shows the figures of the book's counts, and leaves the file as it was.
TEST(StatisticsWindowTest, ARecordThatCannotBeReadLeavesTheFiguresOfTheBooksCounts)
{
    LibraryFixture fixture;
    const std::string path = fixture.makeBook("基本", 3);
    const std::string recordPath = ProgramFolder::holding(fixture.data).recordFile();
    const auto foreign = [&] {
        sqlite3* other = nullptr;
        sqlite3_open(recordPath.c_str(), &other);
        sqlite3_exec(other, "CREATE TABLE answers(id INTEGER, text TEXT)", nullptr, nullptr, nullptr);
        sqlite3_close(other);
    };
    const std::pair<std::function<void()>, LearningRecord::Code> cases[] = {
        {[&] { writeFile(recordPath, std::string(4096, 'x')); }, LearningRecord::Damaged},
        {foreign, LearningRecord::NotOurs},
    };
    for (const auto& [make, code] : cases) {
        SCOPED_TRACE(static_cast<int>(code));
        std::filesystem::remove(recordPath);
        make();
        const Bytes before = readFile(recordPath);
        LearningRecord record(recordPath);
        EditBook book{NoticeSink::unheard()};
        book.open(path);
        onNextModal([&](QWidget* window) {
            EXPECT_EQ(label(window, Id::QuestionsId), QStringLiteral("3"));
            EXPECT_TRUE(
                label(window, Id::RecordFaultId)
                    .startsWith(QString::fromStdString(describe(LearningRecord::Error(code, {.file = recordPath})))))
                << label(window, Id::RecordFaultId).toStdString();
            EXPECT_TRUE(control<QLabel>(window, Id::NoRecordId)->isVisible());
            click(control(window, Id::CloseId));
        });
        EXPECT_EQ(StatisticsLoader::run(book, record, "基本.IDX", ReviewScheduler(), nullptr), std::nullopt);
        EXPECT_EQ(readFile(recordPath), before);
    }
}

// A schedule read from a record made here, on a clock of UTC at 2026-05-10 12:00 (a Sunday): question 1 in
// relearning since a lapse ten days ago, after one right review; question 2 due tomorrow, question 3 later today.
ScheduleFigures knownSchedule(const std::string& folder)
{
    constexpr std::int64_t kNow = 1778414400;
    constexpr std::int64_t kDay = 86400;
    constexpr std::int64_t kSteps = 600;
    const test::TimeZone utc("UTC");
    LearningRecord record(folder + "/SUMIRE.DB");
    const auto answer = [&](std::int32_t index, bool right, std::int64_t time) {
        record.add(
            {time, 0, "基本.IDX", index, 1000 + static_cast<std::uint64_t>(index), QuizDirection::Forward, right});
    };
    for (const auto& [index, right, time] : std::initializer_list<std::tuple<std::int32_t, bool, std::int64_t>>{
             {0, true, kNow - 40 * kDay},
             {0, true, kNow - 40 * kDay + kSteps},
             {0, true, kNow - 20 * kDay},
             {0, false, kNow - 10 * kDay},
             {1, true, kNow - kDay},
             {1, true, kNow - kDay + kSteps},
             {2, true, kNow - 2 * kDay},
             {2, true, kNow - 2 * kDay + kSteps},
         }) {
        answer(index, right, time);
    }
    RecordMatcher matcher(4, [](std::int32_t index) { return 1000 + static_cast<std::uint64_t>(index); });
    return ScheduleFigures::read(matcher, record, "基本.IDX", ReviewScheduler(), kNow);
}

// The schedule's figures and charts by their ids, and the days of the forecast walked by the keyboard from the
// window's first moment, where the forecast stands first in reading order, and chosen by a click.
TEST(StatisticsWindowTest, ShowsTheScheduleAndTheKeyboardWalksTheForecastsDays)
{
    const test::TempDir dir;
    StatisticsContent content = contentOf(knownFigures());
    content.schedule = knownSchedule(dir.path());
    StatisticsWindow window(std::move(content), nullptr);
    EXPECT_EQ(label(&window, Id::DueTodayId), QStringLiteral("2"));
    EXPECT_EQ(label(&window, Id::OverdueId), QStringLiteral("1"));
    EXPECT_EQ(label(&window, Id::RetentionId), QStringLiteral("50.0 %"));
    EXPECT_EQ(label(&window, Id::ReviewsId), QStringLiteral("2"));
    EXPECT_EQ(label(&window, Id::TargetRetentionId), QStringLiteral("90 %"));
    const QChart* recall = control<QChartView>(&window, Id::RecallId)->chart();
    EXPECT_EQ(static_cast<QBarSeries*>(recall->series().at(0))->barSets().at(0)->sum(), 3);
    auto* forecast = control<ForecastChart>(&window, Id::ForecastId);
    std::vector<std::int32_t> days(30);
    days[0] = 1;
    EXPECT_EQ(forecast->counts(), days);
    EXPECT_TRUE(forecast->accessibleDescription().startsWith(QStringLiteral("5月11日 (月) 1 問、5月12日 (火) 0 問、")))
        << forecast->accessibleDescription().toStdString();

    onNextModal([&](QWidget*) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        EXPECT_EQ(QApplication::focusWidget(), forecast);
        EXPECT_EQ(label(&window, Id::ForecastDayId), QStringLiteral("5月11日 (月): 1 問"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        EXPECT_EQ(label(&window, Id::ForecastDayId), QStringLiteral("5月12日 (火): 0 問"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
        EXPECT_EQ(label(&window, Id::ForecastDayId), QStringLiteral("6月9日 (火): 0 問"));
        EXPECT_EQ(forecast->accessibleName(), label(&window, Id::ForecastDayId));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        EXPECT_EQ(forecast->chosen(), 29);
        // A click on the first day's bar, near the left end.
        QTest::mouseClick(forecast, Qt::LeftButton, {}, QPoint(forecast->width() / 20, forecast->height() / 2));
        EXPECT_EQ(forecast->chosen(), 0);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), control(&window, Id::SpanId));
        // The figures stand clear of the recall chart's title beside them, by more than a character.
        const QLabel* due = control<QLabel>(&window, Id::DueTodayId);
        for (const QLabel* title : window.findChildren<QLabel*>()) {
            if (title->text() == QStringLiteral("いまの想起率ごとの問題数")) {
                EXPECT_GT(title->mapTo(&window, QPoint(0, 0)).x() - due->mapTo(&window, QPoint(due->width(), 0)).x(),
                          due->fontMetrics().height());
            }
        }
        window.reject();
    });
    window.exec();
}

TEST(StatisticsWindowTest, AScheduleWithNothingStartedSaysSo)
{
    StatisticsContent content = contentOf(knownFigures());
    content.schedule = ScheduleFigures(ReviewStates(4), ReviewScheduler(0.8), 0);
    StatisticsWindow window(std::move(content), nullptr);
    window.show();
    EXPECT_TRUE(control<QLabel>(&window, Id::NothingStartedId)->isVisible());
    EXPECT_EQ(window.findChild<QChartView*>(QString::number(Id::RecallId)), nullptr);
    EXPECT_EQ(label(&window, Id::RetentionId), QStringLiteral("-"));
    EXPECT_EQ(label(&window, Id::TargetRetentionId), QStringLiteral("80 %"));
    EXPECT_EQ(control<ForecastChart>(&window, Id::ForecastId)->counts(), std::vector<std::int32_t>(30));
}

} // namespace
