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

// The dialog 出題条件: which questions qualify. Each kind has a row with its threshold, unit and comparison; only
// the row of the checked kind is enabled, and what was typed in the other rows stays there.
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
        FirstComparisonId = 1021
    };
    ConditionDialog(ConditionKind kind, std::uint32_t threshold, bool atMost, QWidget* parent);

    // Valid after 決定.
    ConditionKind kind() const { return m_kind; }
    std::uint32_t threshold() const { return m_threshold; }
    bool atMost() const { return m_atMost; }

private:
    static constexpr int kKinds = 5;

    void choose(int kind);
    void decide();

    ConditionKind m_kind;
    std::uint32_t m_threshold;
    bool m_atMost;
    std::array<QRadioButton*, kKinds> m_buttons{};
    std::array<QLineEdit*, kKinds> m_thresholds{};
    std::array<QLabel*, kKinds> m_units{};
    std::array<QComboBox*, kKinds> m_comparisons{};
};

} // namespace sumire
