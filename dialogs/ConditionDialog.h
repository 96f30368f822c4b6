#pragma once

#include "book/QuizCondition.h"

#include <QDialog>

#include <array>
#include <cstdint>

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace sumire {

// The dialog 出題条件: which questions qualify. Each kind of the counts has a row with its threshold, unit and
// comparison; only the row of the checked kind is enabled, and what was typed in the other rows stays there. Below
// them 復習 (間隔反復) asks what the schedule of reviews says is due, and has no threshold.
class ConditionDialog : public QDialog {
    Q_OBJECT
public:
    // The controls' ids, which are their object names.
    enum ControlId {
        DialogId = 108,
        DecideId = 1,
        CancelId = 2,
        FirstButtonId = 1006,
        FirstThresholdId = 1011,
        FirstUnitId = 1016,
        FirstComparisonId = 1021,
        ReviewButtonId = 1026,
    };
    ConditionDialog(ConditionKind kind, std::uint32_t threshold, bool atMost, QWidget* parent);

    // Valid after 決定.
    ConditionKind kind() const { return m_kind; }
    std::uint32_t threshold() const { return m_threshold; }
    bool atMost() const { return m_atMost; }

    // For a book whose answers cannot be recorded: 復習 cannot be chosen, and a kind of the counts is checked in
    // its place (未正解 when 復習 was).
    void withoutReview();

private:
    // The kinds of the counts, which have rows of their own; Review is the button after them.
    static constexpr int kKinds = 5;
    static constexpr int kButtons = kKinds + 1;

    void choose(int kind);
    void setRowEnabled(int kind, bool enabled);
    void decide();

    ConditionKind m_kind;
    std::uint32_t m_threshold;
    bool m_atMost;
    std::array<QRadioButton*, kButtons> m_buttons{};
    std::array<QLineEdit*, kKinds> m_thresholds{};
    std::array<QLabel*, kKinds> m_units{};
    std::array<QComboBox*, kKinds> m_comparisons{};
};

} // namespace sumire
