/*
 * Asks for the first and last question of a quiz and whether its answers are counted. The caller's
 * indexes count from 0 and the entries from 1, so the constructor adds 1 and decide takes it off
 * again. Each up-down has a step filter that looks at the other number, which keeps stepping in
 * order; typed numbers are put in order by decide. Esc also leads to decide, which stores the
 * results only when both numbers are valid.
 */
#include "dialogs/RangeDialog.h"

#include "dialogs/UpDown.h"
#include "platform/qt/DialogUnits.h"
#include "platform/qt/DigitsValidator.h"
#include "platform/qt/JapaneseFonts.h"
#include "platform/qt/MessageBox.h"
#include "platform/qt/ScreenFit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace sumire {

// The window flags ask for a title without the usual title bar buttons, so the dialog offers no
// close box.
RangeDialog::RangeDialog(std::int32_t first, std::int32_t last, bool counting, std::int32_t total, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_first(first),
      m_last(last),
      m_counting(counting),
      m_total(total),
      m_firstEdit(new QLineEdit(this)),
      m_lastEdit(new QLineEdit(this)),
      m_firstUpDown(new UpDown(m_firstEdit, this)),
      m_lastUpDown(new UpDown(m_lastEdit, this)),
      m_countingBox(new QCheckBox(QStringLiteral("出題数/正解数のカウントを行う。"), this))
{
    setObjectName(QString::number(DialogId));
    setWindowTitle(QStringLiteral("出題範囲選択"));
    setFont(JapaneseFonts::pointFont(9));
    const DialogUnits units(font());

    // Question numbers count from 1; a caller's range that is out of order still opens on valid numbers.
    m_highest = std::max<std::int32_t>(1, last + 1);
    for (QLineEdit* edit : {m_firstEdit, m_lastEdit}) {
        edit->setValidator(new DigitsValidator(edit));
        edit->setAlignment(Qt::AlignRight);
        edit->setFixedWidth(units.x(36));
    }
    m_firstEdit->setObjectName(QString::number(FirstId));
    m_lastEdit->setObjectName(QString::number(LastId));
    m_firstUpDown->setObjectName(QString::number(FirstUpDownId));
    m_lastUpDown->setObjectName(QString::number(LastUpDownId));
    m_firstUpDown->setRange(1, m_highest);
    m_firstUpDown->setPosition(first + 1);
    m_lastUpDown->setRange(1, m_highest);
    m_lastUpDown->setPosition(last + 1);
    m_countingBox->setObjectName(QString::number(CountingId));
    m_countingBox->setChecked(counting);

    // The two numbers never pass each other by stepping: the step is cut to land on the other number.
    m_firstUpDown->setStepFilter([this](int from, int delta) {
        // Stepping down moves the first number away from the last, so it needs no check.
        if (delta <= 0) {
            return delta;
        }
        // A last entry without a valid number is given one first, the total, and is then read back
        // for the comparison.
        std::optional<int> lastNumber = m_lastUpDown->position();
        if (!lastNumber) {
            m_lastUpDown->setPosition(m_total);
            lastNumber = m_lastUpDown->position();
        }
        // With the first number at 8, the last at 10 and a step of 5, 13 would pass 10, so the
        // step becomes 2. A first number typed beyond the last, such as 12, is brought back to 10
        // by a step of -2.
        return from + delta > *lastNumber ? *lastNumber - from : delta;
    });
    m_lastUpDown->setStepFilter([this](int from, int delta) {
        if (delta >= 0) {
            return delta;
        }
        // The mirror of the other filter: a first entry without a valid number becomes 1.
        std::optional<int> firstNumber = m_firstUpDown->position();
        if (!firstNumber) {
            m_firstUpDown->setPosition(1);
            firstNumber = m_firstUpDown->position();
        }
        // With the last number at 6, the first at 4 and a step of -5, 1 would fall below 4, so the
        // step becomes -2.
        return from + delta < *firstNumber ? *firstNumber - from : delta;
    });

    auto* prompt = new QLabel(QStringLiteral("出題範囲を選択して下さい。"), this);
    // This shows the caller's range, while the entries run from 1 to m_highest: with (10 ～ 20)
    // offered, a first number of 3 is accepted as well.
    auto* offered = new QLabel(QStringLiteral("(%1 ～ %2)").arg(first + 1).arg(last + 1), this);
    offered->setObjectName(QString::number(OfferedId));
    auto* decide = new QPushButton(QStringLiteral("決定(&O)"), this);
    decide->setObjectName(QString::number(DecideId));
    decide->setDefault(true);

    // Each up-down sits against its buddy's right edge.
    const auto buddyPair = [](QLineEdit* edit, UpDown* upDown) {
        auto* pair = new QHBoxLayout;
        pair->setSpacing(0);
        pair->addWidget(edit);
        pair->addWidget(upDown);
        return pair;
    };
    auto* numbers = new QHBoxLayout;
    numbers->addLayout(buddyPair(m_firstEdit, m_firstUpDown));
    numbers->addWidget(new QLabel(QStringLiteral("～"), this));
    numbers->addLayout(buddyPair(m_lastEdit, m_lastUpDown));
    numbers->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(prompt);
    top->addWidget(offered);
    top->addStretch();
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_countingBox);
    bottom->addStretch();
    bottom->addWidget(decide);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(numbers);
    layout->addLayout(bottom);
    ScreenFit::resize(this, units.size(167, 71).expandedTo(sizeHint()));

    connect(decide, &QPushButton::clicked, this, &RangeDialog::decide);
}

// The box is ticked and locked, so decide reads counting as on, whatever the constructor was
// given.
void RangeDialog::keepCountsForSessionOnly()
{
    m_countingBox->setChecked(true);
    m_countingBox->setEnabled(false);
    m_countingBox->setToolTip(
        QStringLiteral("この問題集は書き込みできないため、出題数と正解数はこの間だけ数え、問題集には保存しません。"));
}

// Esc counts as a decision and not as a cancellation: valid numbers are accepted, and a wrong one
// keeps the dialog open with its message.
void RangeDialog::reject()
{
    decide();
}

// Checks the first number, then the last, and puts the focus in the entry that failed. The members
// are written only after both have passed, so a refused entry leaves the earlier values in place.
void RangeDialog::decide()
{
    // Either number outside the book is told with the numbers it may be.
    const QString valid = QStringLiteral("\n1 から %1 までの番号を入力してください。").arg(m_highest);
    const std::optional<int> firstNumber = m_firstUpDown->position();
    if (!firstNumber) {
        MessageBox::warning(this, QStringLiteral("出題範囲の先頭番号が異常です。") + valid);
        m_firstEdit->setFocus();
        return;
    }
    const std::optional<int> lastNumber = m_lastUpDown->position();
    if (!lastNumber) {
        MessageBox::warning(this, QStringLiteral("出題範囲の末尾番号が異常です。") + valid);
        m_lastEdit->setFocus();
        return;
    }
    m_last = *lastNumber - 1;
    // Numbers can be typed out of order: 9 and 5 give a last index of 4 and a first of min(8, 4) =
    // 4, which is question 5 alone.
    m_first = std::min(*firstNumber - 1, m_last);
    m_counting = m_countingBox->isChecked();
    accept();
}

} // namespace sumire
