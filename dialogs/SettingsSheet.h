#pragma once

#include <QDialog>

namespace sumire {

class PasswordPage;
class Settings;
class SoundPage;

// The sheet 設定 with the pages パスワード and サウンド. OK applies each page that was shown, in page order, and
// closes the sheet whatever the password change came to; Cancel discards the entries.
class SettingsSheet : public QDialog {
    Q_OBJECT
public:
    SettingsSheet(Settings& settings, QWidget* parent);

private:
    void confirm();

    PasswordPage* m_passwordPage;
    SoundPage* m_soundPage;
};

} // namespace sumire
