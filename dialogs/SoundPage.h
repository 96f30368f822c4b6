#pragma once

#include <QWidget>

#include <array>
#include <string>

class QLineEdit;

namespace sumire {

class Settings;

// The settings sheet's page サウンド: the files of the three cue sounds, stored when the sheet is confirmed.
class SoundPage : public QWidget {
    Q_OBJECT
public:
    // The controls' ids, which are their object names.
    enum ControlId { PageId = 118, FirstEntryId = 1058, FirstBrowseId = 1061 };
    SoundPage(Settings& settings, QWidget* parent);

    // Stores the three paths, trimmed; a page never shown changes nothing.
    void apply();

protected:
    void showEvent(QShowEvent* event) override;

private:
    static constexpr int kCues = 3;

    void browse(int row);

    Settings& m_settings;
    bool m_shown = false;
    std::array<QLineEdit*, kCues> m_entries{};
    // What each entry was filled with, to tell the user's change from the stored bytes.
    std::array<QString, kCues> m_filled;
};

} // namespace sumire
