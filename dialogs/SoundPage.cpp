#include "dialogs/SoundPage.h"

#include "dialogs/ByteLimit.h"
#include "dialogs/TypedText.h"
#include "library/Settings.h"
#include "platform/qt/DialogUnits.h"
#include "platform/qt/FileDialog.h"
#include "platform/qt/MessageBox.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace sumire {

namespace {

constexpr qsizetype kPathBytes = 250;

} // namespace

SoundPage::SoundPage(Settings& settings, QWidget* parent) : QWidget(parent), m_settings(settings)
{
    setObjectName(QString::number(PageId));
    const DialogUnits units(font());
    const std::array<QString, kCues> labels{QStringLiteral("『答え合わせ』音声ファイル"),
                                            QStringLiteral("『正解』音声ファイル"),
                                            QStringLiteral("『不正解』音声ファイル")};
    auto* grid = new QGridLayout(this);
    for (int row = 0; row < kCues; ++row) {
        auto* entry = new QLineEdit(this);
        entry->setObjectName(QString::number(FirstEntryId + row));
        m_filled[row] = QString::fromUtf8(settings.cueSoundPath(static_cast<CueSound>(row)));
        // A longer path from the settings file stays editable: the limit never refuses shortening it.
        const qsizetype limit = std::max(kPathBytes, ByteLimit::utf8Bytes(m_filled[row]));
        entry->setValidator(new ByteLimit(limit, ByteLimit::utf8Bytes, entry));
        entry->setMinimumWidth(units.x(170));
        entry->setText(m_filled[row]);
        m_entries[row] = entry;
        auto* button = new QPushButton(QStringLiteral("参照"), this);
        button->setObjectName(QString::number(FirstBrowseId + row));
        grid->addWidget(new QLabel(labels[row], this), 2 * row, 0, 1, 2);
        grid->addWidget(entry, 2 * row + 1, 0);
        grid->addWidget(button, 2 * row + 1, 1);
        connect(button, &QPushButton::clicked, this, [this, row] { browse(row); });
    }
    grid->setRowStretch(2 * kCues, 1);
}

void SoundPage::showEvent(QShowEvent* event)
{
    m_shown = true;
    QWidget::showEvent(event);
}

void SoundPage::browse(int row)
{
    const QString path = FileDialog::openFile(this, QStringLiteral("音声ファイル設定"),
                                              QStringLiteral("音声ファイル|*.WAV|全てのファイル(*.*)|*.*||"));
    if (path.isEmpty()) {
        return;
    }
    // The settings file holds a path of limited length; a longer one would not survive the next start.
    if (ByteLimit::utf8Bytes(path) > kPathBytes) {
        MessageBox::warning(
            this, QStringLiteral("ファイルのパスが長すぎます。\n%1バイトまでのパスを選んで下さい。").arg(kPathBytes));
        return;
    }
    m_entries[row]->setText(path);
}

void SoundPage::apply()
{
    if (!m_shown) {
        return;
    }
    for (int row = 0; row < kCues; ++row) {
        const auto cue = static_cast<CueSound>(row);
        // An entry left as it was filled keeps the stored bytes, also those that are not valid UTF-8.
        const QString text = m_entries[row]->text();
        const std::string path = text == m_filled[row] ? m_settings.cueSoundPath(cue) : text.toStdString();
        m_settings.setCueSoundPath(cue, TypedText::trimmed(path));
    }
}

} // namespace sumire
