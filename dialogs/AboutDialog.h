#pragma once

#include <QDialog>

namespace sumire {

// The about box: the program's name, version and copyright; OK closes it.
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    // The controls' ids, which are their object names.
    enum ControlId { DialogId = 122, OkId = 1 };
    explicit AboutDialog(QWidget* parent);
};

} // namespace sumire
