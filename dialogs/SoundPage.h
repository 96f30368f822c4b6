#pragma once

#include <QWidget>

#include <array>
#include <string>

class QCheckBox;
class QLineEdit;
class QSpinBox;

namespace sumire {

class Preferences;
class Settings;

// The settings sheet's page サウンド: the files of the three cue sounds, and whether the quiz reads out the text
// of a side without a recording (読み上げ) and how fast, stored when the sheet is confirmed.
class SoundPage : public QWidget {
    Q_OBJECT
public:
    // The controls' ids, which are their object names.
    enum ControlId {
        PageId = 118,
        FirstEntryId = 1058,
        FirstBrowseId = 1061,
        SpeechId = 1411,
        SpeechSpeedId = 1412,
    };
    SoundPage(Settings& settings, Preferences& preferences, QWidget* parent);

    // Stores the three paths, trimmed, and the speech; a page never shown changes nothing.
    void apply();

protected:
    void showEvent(QShowEvent* event) override;

private:
    static constexpr int kCues = 3;

    void browse(int row);
    void applySpeech();

    Settings& m_settings;
    Preferences& m_preferences;
    QCheckBox* m_speech;
    QSpinBox* m_speechSpeed;
    bool m_shown = false;
    std::array<QLineEdit*, kCues> m_entries{};
    // What each entry was filled with, to tell the user's change from the stored bytes.
    std::array<QString, kCues> m_filled;
};

} // namespace sumire
