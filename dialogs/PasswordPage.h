#pragma once

#include <QWidget>

class QLineEdit;

namespace sumire {

class Settings;

// The settings sheet's page パスワード: the current, new and confirmation entries, applied to the settings when
// the sheet is confirmed.
class PasswordPage : public QWidget {
    Q_OBJECT
public:
    // The controls' ids, which are their object names.
    enum ControlId { PageId = 117, FirstEntryId = 1055 };
    PasswordPage(Settings& settings, QWidget* parent);

    // Changes the password as the entries say and shows the outcome; a page never shown changes nothing. False
    // when the entries are refused (a wrong current password, a confirmation that differs, a character cp932
    // cannot hold): they stay as typed, with the focus in the one to mend.
    bool apply();

protected:
    void showEvent(QShowEvent* event) override;

private:
    Settings& m_settings;
    bool m_shown = false;
    QLineEdit* m_current;
    QLineEdit* m_next;
    QLineEdit* m_confirmation;
};

} // namespace sumire
