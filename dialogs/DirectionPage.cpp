/*
 * Offers the two quiz directions as radio buttons, checked from the preferences when the page is
 * made. Nothing is written back until apply(), which compares the choice with the preferences and
 * touches memory and file only when they differ.
 */
#include "dialogs/DirectionPage.h"

#include "library/Preferences.h"
#include "platform/qt/MessageBox.h"

#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace sumire {

DirectionPage::DirectionPage(Preferences& preferences, QWidget* parent) : QWidget(parent), m_preferences(preferences)
{
    // Radio buttons of one parent exclude each other, so the state of m_reverse alone tells the
    // choice and this one needs no member.
    auto* forward = new QRadioButton(QStringLiteral("問題→答え (問題を見て答える)"), this);
    forward->setObjectName(QString::number(ForwardId));
    m_reverse = new QRadioButton(QStringLiteral("答え→問題 (答えを見て問題を答える)"), this);
    m_reverse->setObjectName(QString::number(ReverseId));
    (preferences.direction() == QuizDirection::Reverse ? m_reverse : forward)->setChecked(true);
    auto* note = new QLabel(QStringLiteral("正解数と出題数は、どちらの方向でも同じ問題の数として数えます。"), this);
    note->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(forward);
    layout->addWidget(m_reverse);
    layout->addWidget(note);
    layout->addStretch();
}

void DirectionPage::apply()
{
    const QuizDirection chosen = m_reverse->isChecked() ? QuizDirection::Reverse : QuizDirection::Forward;
    if (chosen == m_preferences.direction()) {
        return;
    }
    // Set before saving, so that the choice holds in memory even when the file cannot be written.
    m_preferences.setDirection(chosen);
    if (!m_preferences.save()) {
        MessageBox::warning(this, QStringLiteral("出題方向の設定をファイルに保存できませんでした。\n"
                                                 "この設定は、すみれ舎を終了するまで有効です。"));
    }
}

} // namespace sumire
