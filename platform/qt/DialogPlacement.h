#pragma once

#include <QObject>

namespace sumire {

// While it lives, every dialog that has not been placed by its code opens centred on its owner, or on the
// screen without one, inside the screen's free area (ScreenFit::centre), Qt's own message boxes and file
// dialogs included. Qt centres a dialog by guessing the frame the window manager will give it, which leaves dialogs
// under a real window manager 12 to 48 pixels off; placing the window itself, without its frame, lets the
// window manager draw the same frame around the dialog as around its owner.
class DialogPlacement : public QObject {
public:
    DialogPlacement();
    ~DialogPlacement() override;
    DialogPlacement(const DialogPlacement&) = delete;
    DialogPlacement& operator=(const DialogPlacement&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace sumire
