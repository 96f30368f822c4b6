#pragma once

#include "learning/BookFigures.h"

#include <QDialog>

#include <optional>
#include <vector>

class QChartView;
class QComboBox;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace sumire {

// The window 学習の記録 of one book: its figures, the answers and right rate per day, the histogram of its
// questions' right rates and its weakest questions. Double-clicking a weak question closes the window with that
// question chosen, for the caller to open in the editor. It draws with Qt Charts, and is built into a module of its
// own that the program loads when the window first opens (StatisticsLoader).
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
    };
    // The spans the per-day chart switches between, in the order of its list.
    static constexpr std::int32_t kSpans[] = {30, 90, BookFigures::kAllDays};

    // `weakTexts` are the question texts of figures.weakest(), in its order; `recordFault` says why the record
    // could not be read, when it could not.
    StatisticsWindow(BookFigures figures, std::vector<QString> weakTexts, const QString& bookName,
                     const QString& recordFault, QWidget* parent);

    std::optional<std::int32_t> chosen() const { return m_chosen; }

private:
    QWidget* buildFigures();
    QWidget* buildDayChart();
    QWidget* buildHistogram();
    QWidget* buildWeakest(const std::vector<QString>& weakTexts);
    void showSpan(int row);
    void choose(QTreeWidgetItem* item);
    // The window's font on every text of a chart.
    void applyFont(QChartView* view) const;

    BookFigures m_figures;
    QChartView* m_dayChart = nullptr;
    std::optional<std::int32_t> m_chosen;
};

} // namespace sumire
