#include "statistics/StatisticsWindow.h"

#include "platform/qt/JapaneseFonts.h"
#include "platform/qt/ScreenFit.h"
#include "statistics/ForecastChart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>

namespace sumire {

namespace {

constexpr int kIndexRole = Qt::UserRole;

QString percentText(std::uint64_t part, std::uint64_t whole)
{
    return QString::number(100.0 * static_cast<double>(part) / static_cast<double>(whole), 'f', 1) +
           QStringLiteral(" %");
}

// The middle of a local day, in the milliseconds a date axis takes: clear of any change of the clock at midnight.
qreal dayPosition(std::int32_t day)
{
    const QDate date = QDate(1970, 1, 1).addDays(day);
    return static_cast<qreal>(QDateTime(date, QTime(12, 0)).toMSecsSinceEpoch());
}

constexpr qreal kHalfDay = 12 * 60 * 60 * 1000.0;
constexpr std::int32_t kMostDateLabels = 7;

// The days between two date labels for `days` days: the shortest of a few steps that reads as a rhythm (a day, a
// week, a month...) that needs at most kMostDateLabels labels.
std::int32_t dateStep(std::int32_t days)
{
    for (const std::int32_t step : {1, 2, 3, 5, 7, 10, 14, 15, 30, 60, 91, 182, 365, 730, 1826}) {
        if ((days - 1) / step + 1 <= kMostDateLabels) {
            return step;
        }
    }
    return days;
}

// The date axis of `first` to `last`: labelled every few days on the day's own point, counted back from the
// last, so that today always has its label and the steps are all equal; half a day to spare at each end, so
// that the first and the last points are drawn whole.
QCategoryAxis* dateAxis(std::int32_t first, std::int32_t last)
{
    auto* axis = new QCategoryAxis;
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axis->setRange(dayPosition(first) - kHalfDay, dayPosition(last) + kHalfDay);
    axis->setStartValue(dayPosition(first) - kHalfDay);
    const std::int32_t step = dateStep(last - first + 1);
    for (std::int32_t day = last - (last - first) / step * step; day <= last; day += step) {
        axis->append(QDate(1970, 1, 1).addDays(day).toString(QStringLiteral("M/d")), dayPosition(day));
    }
    return axis;
}

constexpr std::uint64_t kMostCountSteps = 5;

// The step of a count axis up to `most`: 1, 2 or 5 times a power of ten, the smallest that needs at most
// kMostCountSteps steps. Ticks between whole numbers would show the same number twice.
std::uint64_t countStep(std::uint32_t most)
{
    for (std::uint64_t power = 1;; power *= 10) {
        for (const std::uint64_t factor : {1, 2, 5}) {
            if (most <= kMostCountSteps * factor * power) {
                return factor * power;
            }
        }
    }
}

// An axis of counts from 0 to `most` or a little past it, its ticks on whole steps.
// A little room above the top tick of the day chart, so that a point on it is drawn whole; the ticks keep their
// whole steps from 0.
void leaveHeadroom(QValueAxis* axis, qreal step)
{
    const qreal top = axis->max();
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(0);
    axis->setTickInterval(step);
    axis->setRange(0, top * 1.05);
}

QValueAxis* countAxis(std::uint32_t most)
{
    const std::uint64_t step = countStep(most);
    const std::uint64_t steps = std::max<std::uint64_t>(1, (most + step - 1) / step);
    auto* axis = new QValueAxis;
    axis->setRange(0, static_cast<qreal>(steps * step));
    axis->setTickCount(static_cast<int>(steps) + 1);
    axis->setMinorTickCount(0);
    axis->setLabelFormat(QStringLiteral("%d"));
    return axis;
}

QLabel* message(const QString& text, int id)
{
    auto* label = new QLabel(text);
    label->setObjectName(QString::number(id));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

// The view takes `chart`: a view made without one makes a chart of its own, which a later one would not free.
QChartView* chartView(QChart* chart, int id)
{
    auto* view = new QChartView(chart);
    view->setObjectName(QString::number(id));
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumHeight(200);
    // A picture only: Tab passes it by, since nothing in it answers a key and its focus would not show.
    view->setFocusPolicy(Qt::NoFocus);
    return view;
}

} // namespace

StatisticsWindow::StatisticsWindow(StatisticsContent content, QWidget* parent)
    : QDialog(parent),
      m_figures(std::move(content.figures)),
      m_schedule(std::move(content.schedule))
{
    setWindowTitle(QStringLiteral("学習の記録 - ") + content.bookName);
    setFont(parent ? parent->font() : JapaneseFonts::pointFont(9));

    auto* top = new QHBoxLayout;
    top->addWidget(buildFigures());
    top->addWidget(buildHistogram(), 1);

    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(top);
    if (!content.recordFault.isEmpty()) {
        layout->addWidget(message(content.recordFault, RecordFaultId));
    }
    if (m_schedule) {
        layout->addWidget(buildSchedule(), 1);
    }
    layout->addWidget(buildDayChart(), 1);
    layout->addWidget(buildWeakest(content.weakTexts), 1);
    // On a small screen, or at a large scale, the charts and the list scroll rather than run off the screen, and
    // 閉じる stays in view below them; Tab scrolls to the control it reaches.
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidgetResizable(true);
    scroll->setWidget(page);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setObjectName(QString::number(CloseId));
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("閉じる"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(scroll);
    outer->addWidget(buttons);

    // The window opens at its first control in reading order, as every dialog does, not at 閉じる.
    for (const int id : {ForecastId, SpanId, WeakestId}) {
        auto* control = findChild<QWidget*>(QString::number(id));
        if (control != nullptr && control->isEnabled()) {
            control->setFocus();
            break;
        }
    }

    ScreenFit::resize(this, QSize(800, 980));
}

QWidget* StatisticsWindow::buildFigures()
{
    auto* box = new QGroupBox(QStringLiteral("問題集"));
    auto* form = new QFormLayout(box);
    const auto add = [&](const QString& label, const QString& value, int id) {
        auto* field = new QLabel(value);
        field->setObjectName(QString::number(id));
        field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        form->addRow(label, field);
    };
    const BookFigures& f = m_figures;
    add(QStringLiteral("問題数"), QString::number(f.questions()), QuestionsId);
    add(QStringLiteral("未出題の問題"), QString::number(f.neverAsked()), NeverAskedId);
    add(QStringLiteral("延べ出題数"), QString::number(f.askedInAll()), AskedInAllId);
    add(QStringLiteral("正解率"), f.rightRate() ? percentText(f.rightInAll(), f.askedInAll()) : QStringLiteral("-"),
        RightRateId);
    add(QStringLiteral("今日の解答数"), QString::number(f.answersToday()), TodayId);
    add(QStringLiteral("7日間の解答数"), QString::number(f.answersLastWeek()), LastWeekId);
    return box;
}

QWidget* StatisticsWindow::buildDayChart()
{
    auto* box = new QGroupBox(QStringLiteral("日ごとの解答数と正解率"));
    auto* span = new QComboBox;
    span->setObjectName(QString::number(SpanId));
    span->addItems({QStringLiteral("30日間"), QStringLiteral("90日間"), QStringLiteral("全期間")});
    auto* pages = new QStackedWidget;
    m_dayChart = chartView(new QChart, DayChartId);
    pages->addWidget(m_dayChart);
    pages->addWidget(message(QStringLiteral("まだ学習の記録がありません。\n"
                                            "カウントありで出題して正解・不正解を付けると、ここに日ごとの解答数と"
                                            "正解率が表示されます。"),
                             NoRecordId));
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(span, 0, Qt::AlignLeft);
    layout->addWidget(pages);
    if (!m_figures.hasRecord()) {
        pages->setCurrentIndex(1);
        span->setEnabled(false);
        return box;
    }
    connect(span, &QComboBox::currentIndexChanged, this, &StatisticsWindow::showSpan);
    showSpan(0);
    return box;
}

void StatisticsWindow::showSpan(int row)
{
    const std::vector<DayFigure> days = m_figures.days(kSpans[std::clamp(row, 0, 2)]);
    auto* answers = new QLineSeries;
    answers->setName(QStringLiteral("解答数"));
    answers->setPointsVisible(true);
    auto* rate = new QLineSeries;
    rate->setName(QStringLiteral("正解率 (%)"));
    rate->setPointsVisible(true);
    std::uint32_t most = 1;
    for (const DayFigure& day : days) {
        answers->append(dayPosition(day.day), day.answers);
        if (day.answers > 0) {
            rate->append(dayPosition(day.day), 100.0 * day.right / day.answers);
        }
        most = std::max(most, day.answers);
    }
    auto* chart = new QChart;
    chart->addSeries(answers);
    chart->addSeries(rate);
    QCategoryAxis* dates = dateAxis(days.front().day, days.back().day);
    QValueAxis* counts = countAxis(most);
    counts->setTitleText(QStringLiteral("解答数"));
    auto* rates = new QValueAxis;
    rates->setTitleText(QStringLiteral("正解率 (%)"));
    rates->setRange(0, 100);
    rates->setLabelFormat(QStringLiteral("%d"));
    leaveHeadroom(counts, counts->max() / (counts->tickCount() - 1));
    leaveHeadroom(rates, 25);
    chart->addAxis(dates, Qt::AlignBottom);
    chart->addAxis(counts, Qt::AlignLeft);
    chart->addAxis(rates, Qt::AlignRight);
    for (QLineSeries* series : {answers, rate}) {
        series->attachAxis(dates);
    }
    answers->attachAxis(counts);
    rate->attachAxis(rates);
    QChart* old = m_dayChart->chart();
    m_dayChart->setChart(chart);
    delete old;
    applyFont(m_dayChart);
}

QChartView* StatisticsWindow::binChart(const std::vector<std::uint32_t>& bins, const QString& title, int id) const
{
    auto* set = new QBarSet(QStringLiteral("問題数"));
    QStringList names;
    const std::size_t step = 100 / bins.size();
    std::uint32_t most = 1;
    for (std::size_t bin = 0; bin < bins.size(); ++bin) {
        *set << bins[bin];
        names << QString::number(bin * step);
        most = std::max(most, bins[bin]);
    }
    auto* series = new QBarSeries;
    series->append(set);
    auto* chart = new QChart;
    chart->addSeries(series);
    chart->legend()->hide();
    auto* rates = new QBarCategoryAxis;
    rates->append(names);
    rates->setTitleText(title);
    QValueAxis* counts = countAxis(most);
    chart->addAxis(rates, Qt::AlignBottom);
    chart->addAxis(counts, Qt::AlignLeft);
    series->attachAxis(rates);
    series->attachAxis(counts);
    QChartView* view = chartView(chart, id);
    applyFont(view);
    return view;
}

QWidget* StatisticsWindow::buildHistogram()
{
    auto* box = new QGroupBox(QStringLiteral("正解率ごとの問題数"));
    auto* layout = new QVBoxLayout(box);
    const auto& bins = m_figures.histogram();
    if (std::ranges::all_of(bins, [](std::uint32_t n) { return n == 0; })) {
        layout->addWidget(message(QStringLiteral("まだ出題した問題がありません。"), NothingAskedId));
        return box;
    }
    layout->addWidget(binChart(std::vector<std::uint32_t>(bins.begin(), bins.end()), QStringLiteral("正解率 (%、以上)"),
                               HistogramId));
    return box;
}

// The schedule counts each question in each direction it was answered in, as the quiz schedules them.
QWidget* StatisticsWindow::buildSchedule()
{
    const ScheduleFigures& schedule = *m_schedule;
    auto* box = new QGroupBox(QStringLiteral("復習の予定と記憶率 (出題方向ごとに数えます)"));
    auto* figures = new QFormLayout;
    const auto add = [&](const QString& label, const QString& value, int id) {
        auto* field = new QLabel(value);
        field->setObjectName(QString::number(id));
        field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        figures->addRow(label, field);
    };
    add(QStringLiteral("今日の復習"), QString::number(schedule.dueToday()), DueTodayId);
    add(QStringLiteral("うち期限切れ"), QString::number(schedule.overdue()), OverdueId);
    add(QStringLiteral("実際の記憶率 (%1日間)").arg(ScheduleFigures::kRetentionDays),
        schedule.retention() ? percentText(static_cast<std::uint64_t>(schedule.rightReviews()),
                                           static_cast<std::uint64_t>(schedule.reviews()))
                             : QStringLiteral("-"),
        RetentionId);
    add(QStringLiteral("復習の解答数 (%1日間)").arg(ScheduleFigures::kRetentionDays),
        QString::number(schedule.reviews()), ReviewsId);
    add(QStringLiteral("目標の記憶率"),
        QString::number(schedule.targetRetention() * 100, 'f', 0) + QStringLiteral(" %"), TargetRetentionId);

    auto* recall = new QVBoxLayout;
    recall->addWidget(new QLabel(QStringLiteral("いまの想起率ごとの問題数")));
    if (schedule.started() == 0) {
        recall->addWidget(message(QStringLiteral("まだ学習を始めた問題がありません。"), NothingStartedId), 1);
    } else {
        std::vector<std::uint32_t> bins;
        for (const std::int32_t questions : schedule.recall()) {
            bins.push_back(static_cast<std::uint32_t>(questions));
        }
        recall->addWidget(binChart(bins, QStringLiteral("想起率 (%、以上)"), RecallId), 1);
    }
    auto* top = new QHBoxLayout;
    top->addLayout(figures);
    // The last figure would otherwise run on into the chart's title beside it.
    top->addSpacing(box->fontMetrics().height() * 2);
    top->addLayout(recall, 1);

    auto* forecast = new ForecastChart;
    forecast->setObjectName(QString::number(ForecastId));
    const auto& days = schedule.forecast();
    forecast->setCounts(schedule.tomorrow(), std::vector<std::int32_t>(days.begin(), days.end()));
    auto* chosen = new QLabel(forecast->chosenText());
    chosen->setObjectName(QString::number(ForecastDayId));
    connect(forecast, &ForecastChart::chosenChanged, chosen, &QLabel::setText);
    auto* title = new QLabel(
        QStringLiteral("明日から%1日間に期日の来る問題数 (← → で日を選びます)").arg(ScheduleFigures::kForecastDays));
    title->setBuddy(forecast);

    auto* layout = new QVBoxLayout(box);
    layout->addLayout(top, 1);
    layout->addWidget(title);
    layout->addWidget(forecast, 1);
    layout->addWidget(chosen);
    return box;
}

QWidget* StatisticsWindow::buildWeakest(const std::vector<QString>& weakTexts)
{
    auto* box = new QGroupBox(QStringLiteral("苦手な問題 (2回以上出題した問題で正解率の低い順、ダブルクリックで編集)"));
    auto* list = new QTreeWidget;
    list->setObjectName(QString::number(WeakestId));
    list->setRootIsDecorated(false);
    list->setHeaderLabels({QStringLiteral("番号"), QStringLiteral("正解"), QStringLiteral("出題"),
                           QStringLiteral("正解率"), QStringLiteral("問題文")});
    const std::vector<WeakQuestion>& weakest = m_figures.weakest();
    for (std::size_t i = 0; i < weakest.size(); ++i) {
        const WeakQuestion& weak = weakest[i];
        auto* item = new QTreeWidgetItem(list, {QString::number(weak.index + 1), QString::number(weak.right),
                                                QString::number(weak.asked), percentText(weak.right, weak.asked),
                                                i < weakTexts.size() ? weakTexts[i] : QString()});
        item->setData(0, kIndexRole, weak.index);
    }
    // The weakest stands current from the start, so the list's focus shows and Enter opens it.
    if (list->topLevelItemCount() > 0) {
        list->setCurrentItem(list->topLevelItem(0));
    }
    list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    list->header()->setStretchLastSection(true);
    connect(list, &QTreeWidget::itemActivated, this, &StatisticsWindow::choose);
    auto* layout = new QVBoxLayout(box);
    if (weakest.empty()) {
        layout->addWidget(new QLabel(QStringLiteral("2回以上出題した問題はまだありません。")));
    }
    layout->addWidget(list);
    return box;
}

void StatisticsWindow::choose(QTreeWidgetItem* item)
{
    m_chosen = item->data(0, kIndexRole).toInt();
    accept();
}

void StatisticsWindow::applyFont(QChartView* view) const
{
    QChart* chart = view->chart();
    chart->setFont(font());
    chart->setTitleFont(font());
    chart->legend()->setFont(font());
    for (QAbstractAxis* axis : chart->axes()) {
        axis->setLabelsFont(font());
        axis->setTitleFont(font());
    }
}

} // namespace sumire
