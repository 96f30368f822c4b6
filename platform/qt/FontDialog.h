#pragma once

#include <QFont>
#include <QWidget>

#include <optional>

namespace sumire {

// The font dialog: the Japanese families, without colour, underline or strike-out. A test sets the next
// answer (nothing cancels) and reads back the font the dialog started from.
class FontDialog {
public:
    static std::optional<QFont> chooseFont(QWidget* parent, const QFont& initial);

    static void setNextFont(std::optional<QFont> font);
    static QFont lastInitialFont();
    static void resetTestHooks();
};

} // namespace sumire
