#pragma once

#include "learning/BookFigures.h"
#include "statistics/StatisticsContent.h"

#include <QDialog>

#include <optional>
#include <vector>

class QChartView;
class QComboBox;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace sumire {

class ForecastChart;

// The window 学習の記録 of one book: its figures, the answers and right rate per day, the histogram of its
// questions' right rates, where its schedule stands (due today, the days ahead, the spread of recall and the
// retention of the last days' reviews) and its weakest questions. Double-clicking a weak question closes the window
// with that question chosen, for the caller to open in the editor. It draws with Qt Charts, and is built into a module
// of its own that the program loads when the window first opens (StatisticsLoader).
class StatisticsWindow : public QDialog {
    Q_OBJECT
public:
    enum ControlId {
        CloseId = 1,
        QuestionsId = 1201,
        NeverAskedId = 1202,
        AskedInAllId = 1203,
        RightRateId = 1204,
        TodayId = 1205,
        LastWeekId = 1206,
        SpanId = 1207,
        DayChartId = 1208,
        NoRecordId = 1209,
        HistogramId = 1210,
        NothingAskedId = 1211,
        WeakestId = 1212,
        RecordFaultId = 1213,
        DueTodayId = 1214,
        OverdueId = 1215,
        RetentionId = 1216,
        ReviewsId = 1217,
        TargetRetentionId = 1218,
        RecallId = 1219,
        NothingStartedId = 1220,
        ForecastId = 1221,
        ForecastDayId = 1222,
    };
    // The spans the per-day chart switches between, in the order of its list.
    static constexpr std::int32_t kSpans[] = {30, 90, BookFigures::kAllDays};

    StatisticsWindow(StatisticsContent content, QWidget* parent);

    std::optional<std::int32_t> chosen() const { return m_chosen; }

private:
    QWidget* buildFigures();
    QWidget* buildDayChart();
    QWidget* buildHistogram();
    QWidget* buildSchedule();
    // A bar chart of `bins`, each 10 % wide, over the axis titled `title`.
    QChartView* binChart(const std::vector<std::uint32_t>& bins, const QString& title, int id) const;
    QWidget* buildWeakest(const std::vector<QString>& weakTexts);
    void showSpan(int row);
    void choose(QTreeWidgetItem* item);
    // The window's font on every text of a chart.
    void applyFont(QChartView* view) const;

    BookFigures m_figures;
    std::optional<ScheduleFigures> m_schedule;
    QChartView* m_dayChart = nullptr;
    std::optional<std::int32_t> m_chosen;
};

} // namespace sumire
