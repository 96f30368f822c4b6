#include "platform/qt/DialogPlacement.h"

#include "platform/qt/ScreenFit.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>

namespace sumire {

DialogPlacement::DialogPlacement()
{
    QCoreApplication::instance()->installEventFilter(this);
}

DialogPlacement::~DialogPlacement()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

// The show event comes before the window is mapped and after its size is settled. Placing the dialog marks it
// as moved, so QDialog leaves it where it stands, now and when it is shown again.
bool DialogPlacement::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (dialog != nullptr && dialog->isWindow() && !dialog->testAttribute(Qt::WA_Moved)) {
            QWidget* owner = dialog->parentWidget();
            ScreenFit::centre(dialog, owner != nullptr ? owner->window() : nullptr);
        }
    }
    return false;
}

} // namespace sumire
