#include "platform/qt/DialogPlacement.h"

#include "platform/qt/ScreenFit.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QMessageBox>

namespace sumire {

DialogPlacement::DialogPlacement()
{
    QCoreApplication::instance()->installEventFilter(this);
}

DialogPlacement::~DialogPlacement()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

// The show event comes before the window is mapped. A message box settles its size in its own handler of that
// event, so it gets the event first and is placed after it. Placing the dialog marks it as moved, so QDialog
// leaves it where it stands, now and when it is shown again.
bool DialogPlacement::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Show || !watched->isWidgetType()) {
        return false;
    }
    auto* dialog = qobject_cast<QDialog*>(watched);
    if (dialog == nullptr || !dialog->isWindow() || dialog->testAttribute(Qt::WA_Moved)) {
        return false;
    }
    const bool sizedWhenShown = qobject_cast<QMessageBox*>(dialog) != nullptr;
    if (sizedWhenShown) {
        static_cast<QObject*>(dialog)->event(event);
    }
    QWidget* owner = dialog->parentWidget();
    ScreenFit::centre(dialog, owner != nullptr ? owner->window() : nullptr);
    return sizedWhenShown;
}

} // namespace sumire
