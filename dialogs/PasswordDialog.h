#pragma once

#include <QDialog>

class QLineEdit;

namespace sumire {

class Settings;

// The dialog パスワード入力 that guards the question management: it ends with OK only for the right password and
// otherwise stays open, with no limit on attempts, until the user cancels.
class PasswordDialog : public QDialog {
    Q_OBJECT
public:
    // The controls' ids, which are their object names.
    enum ControlId { DialogId = 119, PasswordId = 1065, OkId = 1, CancelId = 2 };
    PasswordDialog(const Settings& settings, QWidget* parent);

private:
    void check();

    const Settings& m_settings;
    QLineEdit* m_entry;
};

} // namespace sumire
