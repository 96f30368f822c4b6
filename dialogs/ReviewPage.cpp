/*
 * Builds two spin boxes from the stored preferences and writes their values back when `apply()` is
 * called. Until then edits live in the boxes alone, so a sheet dismissed without that call leaves
 * the preferences as they were. The ranges come from Preferences, so the limits are kept in one
 * place.
 */
#include "dialogs/ReviewPage.h"

#include "library/Preferences.h"
#include "platform/qt/MessageBox.h"

#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace sumire {

ReviewPage::ReviewPage(Preferences& preferences, QWidget* parent) : QWidget(parent), m_preferences(preferences)
{
    m_retention = new QSpinBox(this);
    m_retention->setObjectName(QString::number(RetentionId));
    m_retention->setRange(Preferences::kLeastRetention, Preferences::kMostRetention);
    m_retention->setSuffix(QStringLiteral(" ％"));
    m_retention->setValue(preferences.retention());
    m_newPerDay = new QSpinBox(this);
    m_newPerDay->setObjectName(QString::number(NewPerDayId));
    m_newPerDay->setRange(0, Preferences::kMostNewPerDay);
    m_newPerDay->setSuffix(QStringLiteral(" 問"));
    m_newPerDay->setValue(preferences.newPerDay());
    auto* note = new QLabel(QStringLiteral("出題条件「復習 (間隔反復)」は、思い出せる見込みがこの値まで下がる頃に"
                                           "問題を出題します。高くするほど、復習の回数が増えます。"),
                            this);
    note->setWordWrap(true);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("目標の記憶率:"), m_retention);
    form->addRow(QStringLiteral("1日の新しい問題:"), m_newPerDay);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(note);
    layout->addStretch();
}

bool ReviewPage::apply()
{
    // QSpinBox clamps what it is given, so a stored value outside the range would count as a
    // change here even if the user touched nothing.
    if (m_retention->value() == m_preferences.retention() && m_newPerDay->value() == m_preferences.newPerDay()) {
        return false;
    }
    m_preferences.setRetention(m_retention->value());
    m_preferences.setNewPerDay(m_newPerDay->value());
    // The setters run before the save, so a failed save still returns true and the caller reacts
    // to values that already hold.
    if (!m_preferences.save()) {
        MessageBox::warning(this, QStringLiteral("復習の設定をファイルに保存できませんでした。\n"
                                                 "この設定は、すみれ舎を終了するまで有効です。"));
    }
    return true;
}

} // namespace sumire
