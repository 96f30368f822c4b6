/*
 * Shows the quiz's progress at the left and a reminder of its keys at the right, in a strip of
 * fixed height.
 */
#include "app/StatusLine.h"

#include "platform/qt/NamedControl.h"

#include <QHBoxLayout>
#include <QLabel>

namespace sumire {

StatusLine::StatusLine(QWidget* parent)
    : QWidget(parent),
      m_progress(NamedControl::name(new QLabel(this), ProgressId)),
      m_keys(NamedControl::name(
          new QLabel(QStringLiteral("Space 答え合わせ  ← 正解  → 不正解  R 音声  W URL  Ctrl+Z 取り消し  Tab 欄の切替"),
                     this),
          KeysId))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 0, 6, 0);
    layout->addWidget(m_progress);
    layout->addWidget(m_keys, 1);
    // A narrow window cuts the keys short; the progress at the left always shows whole.
    m_keys->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_keys->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Grey until the first setProgress() with a text that is not empty.
    m_keys->setEnabled(false);
    // Follows the font: a height of 16 gives 22. QuizScreen reads this height to place everything
    // above.
    setFixedHeight(fontMetrics().height() + 6);
}

void StatusLine::setProgress(const std::string& progress)
{
    m_progress->setText(QString::fromStdString(progress));
    m_keys->setEnabled(!progress.empty());
}

} // namespace sumire
