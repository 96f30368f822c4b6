#pragma once

#include "storage/Error.h"

#include <QMessageBox>
#include <QString>

#include <optional>
#include <vector>

namespace sumire {

// Every message box of the program goes through here, so that each carries the program's caption and a
// test can answer it and read back what was shown. In test mode no box is shown: the next queued answer,
// or else the default button, is returned at once.
class MessageBox {
public:
    using Button = QMessageBox::StandardButton;
    using Buttons = QMessageBox::StandardButtons;
    using Icon = QMessageBox::Icon;

    // What one call asked to show.
    struct Shown {
        QString text;
        QString caption;
        Icon icon = QMessageBox::NoIcon;
        Buttons buttons;
        Button defaultButton = QMessageBox::NoButton;
        QString details;
    };

    static const QString& caption();

    static Button show(QWidget* parent, const QString& text, Icon icon, Buttons buttons = QMessageBox::Ok,
                       Button defaultButton = QMessageBox::NoButton, const QString& caption = MessageBox::caption(),
                       const QString& details = QString());

    static void warning(QWidget* parent, const QString& text);
    // The core's sentence for `error`, as the tool tells it too.
    static QString textOf(const Error& error);
    static void warning(QWidget* parent, const Error& error);
    // A warning with a list that may be long below its text, open and scrollable.
    static void warning(QWidget* parent, const QString& text, const QString& details);
    static void information(QWidget* parent, const QString& text);
    static void error(QWidget* parent, const QString& text);
    // Yes and No with No as the default; true for Yes.
    static bool askYesNo(QWidget* parent, const QString& text, Icon icon = QMessageBox::Question);

    static void setTestMode(bool on);
    static void setNextAnswer(Button answer);
    static const std::vector<Shown>& history();
    static void clearHistory();
};

} // namespace sumire
