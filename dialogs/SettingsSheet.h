#pragma once

#include <QDialog>

class QTabWidget;

namespace sumire {

class DirectionPage;
class PasswordPage;
class Preferences;
class ReviewPage;
class Settings;
class SoundPage;

// The sheet 設定 with the pages パスワード, サウンド, 出題方向 and 復習. OK applies each page that was shown, in page
// order, and closes the sheet, unless the password page refuses its entries: the sheet then stays open with them as
// typed. Cancel discards the entries.
class SettingsSheet : public QDialog {
    Q_OBJECT
public:
    // The controls' ids, which are their object names.
    enum ControlId { OkId = 1, CancelId = 2 };
    SettingsSheet(Settings& settings, Preferences& preferences, QWidget* parent);

    // Whether OK changed the settings of reviews.
    bool reviewChanged() const { return m_reviewChanged; }

private:
    void confirm();

    QTabWidget* m_tabs;
    PasswordPage* m_passwordPage;
    SoundPage* m_soundPage;
    DirectionPage* m_directionPage;
    ReviewPage* m_reviewPage;
    bool m_reviewChanged = false;
};

} // namespace sumire
