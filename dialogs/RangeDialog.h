#pragma once

#include <QDialog>

#include <cstdint>

class QCheckBox;
class QLineEdit;

namespace sumire {

class UpDown;

// The dialog 出題範囲選択: the first and last question numbers of the quiz and whether answers are counted. It
// always ends with a range: Escape and closing act as 決定, and invalid numbers keep it open.
class RangeDialog : public QDialog {
    Q_OBJECT
public:
    // The controls' ids, which are their object names.
    enum ControlId {
        DialogId = 121,
        FirstId = 1070,
        LastId = 1071,
        FirstUpDownId = 1072,
        LastUpDownId = 1073,
        CountingId = 1074,
        OfferedId = 1069,
        DecideId = 1
    };
    // `first` and `last` are 0-based question indices; `total` is the number of questions.
    RangeDialog(std::int32_t first, std::int32_t last, bool counting, std::int32_t total, QWidget* parent);

    std::int32_t first() const { return m_first; }
    std::int32_t last() const { return m_last; }
    bool counting() const { return m_counting; }

    // For a book that cannot be written: answers are always counted, for this session only, since a quiz
    // that counts nothing would never run out of questions under the usual condition.
    void keepCountsForSessionOnly();

public slots:
    void reject() override;

private:
    void decide();

    std::int32_t m_first;
    std::int32_t m_last;
    bool m_counting;
    std::int32_t m_total;
    QLineEdit* m_firstEdit;
    QLineEdit* m_lastEdit;
    // The highest question number the range may take.
    int m_highest = 1;
    UpDown* m_firstUpDown;
    UpDown* m_lastUpDown;
    QCheckBox* m_countingBox;
};

} // namespace sumire
