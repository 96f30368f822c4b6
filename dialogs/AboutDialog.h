#pragma once

#include <QDialog>

namespace sumire {

// The about box: the program's name, version and copyright; OK closes it.
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* parent);
};

} // namespace sumire
