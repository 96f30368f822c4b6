#pragma once

#include <QString>

class QPushButton;
class QWidget;

namespace sumire {

// Controls are found by their numeric ids, in the tests as by the keyboard walk: each carries its id as its
// object name.
class NamedControl {
public:
    template <typename T> static T* name(T* widget, int id)
    {
        widget->setObjectName(QString::number(id));
        return widget;
    }

    // A push button that never takes Enter over: Enter belongs to the text boxes and lists beside it.
    static QPushButton* button(const QString& text, int id, QWidget* parent);
};

} // namespace sumire
