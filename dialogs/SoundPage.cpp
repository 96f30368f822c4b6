/*
 * Fills the controls of a settings page from the stored settings and preferences, and writes them
 * back when apply() is called. The constructor builds a label, an entry and a browse button for
 * each cue and remembers the entry's initial text, which apply() later compares with. Browsing
 * only replaces an entry's text, so a chosen file is not stored until apply() runs. The speech
 * controls go through applySpeech(), which also saves the preferences.
 */
#include "dialogs/SoundPage.h"

#include "dialogs/ByteLimit.h"
#include "dialogs/TypedText.h"
#include "library/Preferences.h"
#include "library/Settings.h"
#include "platform/qt/DialogUnits.h"
#include "platform/qt/FileDialog.h"
#include "platform/qt/MessageBox.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>

namespace sumire {

namespace {

// Counted in UTF-8 bytes, not characters: a kana takes three bytes, so 83 of them (249 bytes) fit
// and 84 do not.
constexpr qsizetype kPathBytes = 250;

} // namespace

SoundPage::SoundPage(Settings& settings, Preferences& preferences, QWidget* parent)
    : QWidget(parent),
      m_settings(settings),
      m_preferences(preferences)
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
        // A stored path of 300 bytes gets a limit of 300, while one of 40 bytes gets the usual
        // 250.
        entry->setValidator(new ByteLimit(limit, ByteLimit::utf8Bytes, entry));
        entry->setMinimumWidth(units.x(170));
        entry->setText(m_filled[row]);
        m_entries[row] = entry;
        auto* button = new QPushButton(QStringLiteral("参照"), this);
        button->setObjectName(QString::number(FirstBrowseId + row));
        // Each cue takes two grid rows, the label above the entry and button: cue 1 uses rows 2
        // and 3. With three cues the speech controls follow in rows 6 and 7, and row 8 takes the
        // spare height.
        grid->addWidget(new QLabel(labels[row], this), 2 * row, 0, 1, 2);
        grid->addWidget(entry, 2 * row + 1, 0);
        grid->addWidget(button, 2 * row + 1, 1);
        connect(button, &QPushButton::clicked, this, [this, row] { browse(row); });
    }
    m_speech =
        new QCheckBox(QStringLiteral("読み上げ (音声のない面では ♪音声再生♪ と R キーで文章を読み上げる)"), this);
    m_speech->setObjectName(QString::number(SpeechId));
    m_speech->setChecked(preferences.speaks());
    m_speechSpeed = new QSpinBox(this);
    m_speechSpeed->setObjectName(QString::number(SpeechSpeedId));
    // The range comes before setValue, since a spin box clamps its value to the range in force, by
    // default 0 to 99.
    m_speechSpeed->setRange(Speaker::kSlowest, Speaker::kFastest);
    m_speechSpeed->setSingleStep(10);
    m_speechSpeed->setSuffix(QStringLiteral(" %"));
    m_speechSpeed->setValue(preferences.speechSpeed());
    // toggled fires only on a change and is connected after setChecked, so the first state has to
    // be set here.
    m_speechSpeed->setEnabled(preferences.speaks());
    connect(m_speech, &QCheckBox::toggled, m_speechSpeed, &QWidget::setEnabled);
    auto* speed = new QHBoxLayout;
    speed->addWidget(new QLabel(QStringLiteral("読み上げの速さ"), this));
    speed->addWidget(m_speechSpeed);
    speed->addStretch();
    grid->addWidget(m_speech, 2 * kCues, 0, 1, 2);
    grid->addLayout(speed, 2 * kCues + 1, 0, 1, 2);
    grid->setRowStretch(2 * kCues + 2, 1);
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
        // The length is checked here because setText is not held back by the entry's validator. A
        // refused path leaves the entry as it was.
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
    applySpeech();
}

void SoundPage::applySpeech()
{
    // Unchanged speech settings skip the file write. The speed is compared and stored even while
    // its box is disabled.
    if (m_speech->isChecked() == m_preferences.speaks() && m_speechSpeed->value() == m_preferences.speechSpeed()) {
        return;
    }
    m_preferences.setSpeaks(m_speech->isChecked());
    m_preferences.setSpeechSpeed(m_speechSpeed->value());
    // The new values are already set in m_preferences, and a failed save does not take them back.
    if (!m_preferences.save()) {
        MessageBox::warning(this, QStringLiteral("読み上げの設定をファイルに保存できませんでした。\n"
                                                 "この設定は、すみれ舎を終了するまで有効です。"));
    }
}

} // namespace sumire
