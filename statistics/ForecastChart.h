#pragma once

#include <QWidget>

#include <cstdint>
#include <vector>

namespace sumire {

// A bar for each of a run of days, the count of each above its bar where it fits and the date below every
// seventh. One day stands chosen: ← and → (Home, End) or a click choose another, and chosenText() says its date
// and count in words, for the label beside the chart and for a screen reader.
class ForecastChart : public QWidget {
    Q_OBJECT
public:
    explicit ForecastChart(QWidget* parent = nullptr);

    // `counts` of the days from `firstDay` (days since 1970-01-01) on; the first day stands chosen.
    void setCounts(std::int32_t firstDay, std::vector<std::int32_t> counts);
    const std::vector<std::int32_t>& counts() const { return m_counts; }
    int chosen() const { return m_chosen; }
    void choose(int day);
    QString chosenText() const;
    // Every day's date and count, as a screen reader reads the chart whole.
    QString allText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void chosenChanged(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // Where the bars stand: their area, and the width each day takes.
    QRectF plotArea() const;
    qreal dayWidth() const;
    QString dateText(int day) const;

    std::int32_t m_firstDay = 0;
    std::vector<std::int32_t> m_counts;
    int m_chosen = 0;
};

} // namespace sumire
