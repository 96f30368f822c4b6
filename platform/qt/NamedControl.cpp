/*
 * Builds push buttons named by id, with the auto-default a QDialog parent brings switched off.
 */
#include "platform/qt/NamedControl.h"

#include <QPushButton>

namespace sumire {

QPushButton* NamedControl::button(const QString& text, int id, QWidget* parent)
{
    auto* made = name(new QPushButton(text, parent), id);
    made->setAutoDefault(false);
    return made;
}

} // namespace sumire
