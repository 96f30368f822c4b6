/*
 * Moves a radio group's Tab stop to its checked button.
 */
#include "platform/qt/RadioTabStop.h"

#include <QRadioButton>

namespace sumire {

void RadioTabStop::placeAtChecked(std::span<QRadioButton* const> group)
{
    for (QRadioButton* button : group) {
        const Qt::FocusPolicy policy = button->focusPolicy();
        // Only the Tab bit changes, so the other buttons still take focus by a click. With none
        // checked, the group has no Tab stop.
        button->setFocusPolicy(button->isChecked() ? Qt::FocusPolicy(policy | Qt::TabFocus)
                                                   : Qt::FocusPolicy(policy & ~Qt::TabFocus));
    }
}

} // namespace sumire
