/*
 * Offers the question conditions as radio buttons, with a threshold and a comparison in each row
 * that needs them. m_kind follows the checked button: each toggle runs through choose, which moves
 * the enabled state from the old row to the new one. Threshold and comparison stay in their
 * controls until decide reads them from the current row. Review has a button but no row of
 * controls, so code that indexes the row arrays has to test for kKinds first.
 */
#include "dialogs/ConditionDialog.h"

#include "platform/qt/DialogUnits.h"
#include "platform/qt/DigitsValidator.h"
#include "platform/qt/JapaneseFonts.h"
#include "platform/qt/RadioTabStop.h"
#include "platform/qt/ScreenFit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace sumire {

namespace {

// A rate is a percentage below 100.
constexpr int kRateDigits = 2;

// The enumerator's value serves as index into the buttons and the row arrays, so the enum's order
// and the rows' order must change together.
int rowOf(ConditionKind kind)
{
    return static_cast<int>(kind);
}

QString id(int number)
{
    return QString::number(number);
}

} // namespace

ConditionDialog::ConditionDialog(ConditionKind kind, std::uint32_t threshold, bool atMost, QWidget* parent)
    : QDialog(parent),
      m_kind(kind),
      m_threshold(threshold),
      m_atMost(atMost)
{
    setObjectName(QString::number(DialogId));
    setWindowTitle(QStringLiteral("出題条件"));
    setFont(JapaneseFonts::pointFont(9));
    const DialogUnits units(font());

    const int given = static_cast<int>(kind);
    // A value outside the enum's range must be replaced before it indexes m_buttons below.
    if (given < 0 || given >= kButtons) {
        m_kind = ConditionKind::NotYetRight;
    }

    // In the order of ConditionKind, as the position here becomes the row.
    const std::array<QString, kKinds> names{QStringLiteral("全て"), QStringLiteral("未正解"), QStringLiteral("正解率"),
                                            QStringLiteral("正解数"), QStringLiteral("出題数")};
    auto* grid = new QGridLayout;
    for (int row = 0; row < kKinds; ++row) {
        m_buttons[row] = new QRadioButton(names[row], this);
        m_buttons[row]->setObjectName(id(FirstButtonId + row));
        m_thresholds[row] = new QLineEdit(QStringLiteral("0"), this);
        m_thresholds[row]->setObjectName(id(FirstThresholdId + row));
        m_thresholds[row]->setValidator(new DigitsValidator(m_thresholds[row]));
        m_thresholds[row]->setAlignment(Qt::AlignRight);
        m_thresholds[row]->setFixedWidth(units.x(40));
        m_units[row] =
            new QLabel(row == rowOf(ConditionKind::RightRate) ? QStringLiteral("％") : QStringLiteral("回"), this);
        m_units[row]->setObjectName(id(FirstUnitId + row));
        m_comparisons[row] = new QComboBox(this);
        m_comparisons[row]->setObjectName(id(FirstComparisonId + row));
        m_comparisons[row]->addItems({QStringLiteral("以下"), QStringLiteral("より上")});
        // Every row starts disabled; only the current one is enabled further down, and later
        // choose keeps it to one.
        m_thresholds[row]->setEnabled(false);
        m_units[row]->setEnabled(false);
        m_comparisons[row]->setEnabled(false);
        grid->addWidget(m_buttons[row], row, 0);
        grid->addWidget(m_thresholds[row], row, 1);
        grid->addWidget(m_units[row], row, 2);
        grid->addWidget(m_comparisons[row], row, 3);
        // Toggled rather than clicked: the arrow keys move the check within the column too.
        connect(m_buttons[row], &QRadioButton::toggled, this, [this, row](bool checked) {
            // A change of choice toggles two buttons, one off and one on; only the one switched on
            // names the new kind.
            if (checked) {
                choose(row);
            }
        });
    }
    // The kinds without a threshold keep their row's controls, unseen.
    for (ConditionKind plain : {ConditionKind::All, ConditionKind::NotYetRight}) {
        m_thresholds[rowOf(plain)]->hide();
        m_units[rowOf(plain)]->hide();
        m_comparisons[rowOf(plain)]->hide();
    }
    // Two digits keep the entry at 99 or below.
    m_thresholds[rowOf(ConditionKind::RightRate)]->setMaxLength(kRateDigits);
    const int review = rowOf(ConditionKind::Review);
    // Stands below the grid, but has the same parent as the other buttons, and radio buttons of
    // one parent exclude each other, so it still belongs to their group.
    m_buttons[review] = new QRadioButton(QStringLiteral("復習 (間隔反復)"), this);
    m_buttons[review]->setObjectName(id(ReviewButtonId));
    m_buttons[review]->setToolTip(QStringLiteral("学習の記録から、忘れかけた問題と新しい問題を出題します。"));
    connect(m_buttons[review], &QRadioButton::toggled, this, [this, review](bool checked) {
        if (checked) {
            choose(review);
        }
    });
    grid->setColumnStretch(4, 1);

    const int current = rowOf(m_kind);
    // This toggles the button and calls choose, which returns at once because m_kind already has
    // this value. The row therefore has to be enabled explicitly below.
    m_buttons[current]->setChecked(true);
    RadioTabStop::placeAtChecked(m_buttons);
    if (current < kKinds) {
        m_thresholds[current]->setText(QString::number(threshold));
        setRowEnabled(current, true);
        // Index 0 is "at most" and index 1 is "above", in the order the items were added; decide
        // reads them back the same way.
        m_comparisons[current]->setCurrentIndex(atMost ? 0 : 1);
    }

    auto* decide = new QPushButton(QStringLiteral("決定(&O)"), this);
    decide->setObjectName(QString::number(DecideId));
    decide->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ(&C)"), this);
    cancel->setObjectName(QString::number(CancelId));
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(decide);
    buttons->addWidget(cancel);
    buttons->addStretch();
    auto* kinds = new QVBoxLayout;
    kinds->addLayout(grid);
    kinds->addWidget(m_buttons[review], 0, Qt::AlignLeft);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(kinds, 1);
    layout->addLayout(buttons);
    ScreenFit::resize(this, units.size(180, 87).expandedTo(sizeHint()));

    connect(decide, &QPushButton::clicked, this, &ConditionDialog::decide);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The row that is left keeps its text and comparison, so returning to it brings them back.
void ConditionDialog::choose(int kind)
{
    const int current = rowOf(m_kind);
    if (kind == current) {
        return;
    }
    setRowEnabled(current, false);
    m_kind = static_cast<ConditionKind>(kind);
    setRowEnabled(kind, true);
}

void ConditionDialog::setRowEnabled(int kind, bool enabled)
{
    // Review lies past the end of the row arrays and has nothing to enable.
    if (kind >= kKinds) {
        return;
    }
    m_thresholds[kind]->setEnabled(enabled);
    m_units[kind]->setEnabled(enabled);
    m_comparisons[kind]->setEnabled(enabled);
}

void ConditionDialog::withoutReview()
{
    QRadioButton* review = m_buttons[rowOf(ConditionKind::Review)];
    if (review->isChecked()) {
        // Moved away first, so that the check never rests on a disabled button. The toggle runs
        // choose, which sets m_kind to match, and the tab stop has to follow the check.
        m_buttons[rowOf(ConditionKind::NotYetRight)]->setChecked(true);
        RadioTabStop::placeAtChecked(m_buttons);
    }
    review->setEnabled(false);
}

// Unlike m_kind, which changes with each click, m_threshold and m_atMost change only here, so
// after a cancel they still hold what the constructor was given. With "60" and the first
// comparison chosen they become 60 and true.
void ConditionDialog::decide()
{
    const int current = rowOf(m_kind);
    // Review has no controls to read, so it gets fixed values.
    if (current >= kKinds) {
        m_threshold = 0;
        m_atMost = true;
        accept();
        return;
    }
    bool ok = false;
    // An empty entry, or one too large for 32 bits, reads as 0.
    const std::uint32_t value = m_thresholds[current]->text().toUInt(&ok);
    m_threshold = ok ? value : 0;
    m_atMost = m_comparisons[current]->currentIndex() == 0;
    accept();
}

} // namespace sumire
