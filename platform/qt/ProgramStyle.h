#pragma once

#include <QProxyStyle>

namespace sumire {

// The desktop's own style, with the marks of the message boxes from the program's pictures and the icons of
// dialog buttons (OK, Cancel, Yes, No...) and of the menu bar's arrow from Qt's own, at the sizes the controls
// show. Qt looks the style's
// standard icons up in the desktop's icon theme first, and its first look-up reads and searches the whole
// theme; where the theme has none, it reads Qt's pictures of every size and, not told they are PNG files,
// loads every image plug-in to ask what they are: together a good part of the start when the first window
// is a message box.
class ProgramStyle : public QProxyStyle {
public:
    ProgramStyle();

    // Sets the style on the application, which owns it from then on.
    static void install();

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

} // namespace sumire
