#pragma once

#include <span>

class QRadioButton;

namespace sumire {

// A group of radio buttons is one Tab stop, at its checked button, as a dialog's keys expect. Qt makes the
// group one stop only once one of its buttons has had the focus, and at that button, checked or not; until
// then every button is a stop, so Tab first lands on the group's first button.
class RadioTabStop {
public:
    // Makes the checked button of `group` its one Tab stop; to be called whenever the program checks one.
    static void placeAtChecked(std::span<QRadioButton* const> group);
};

} // namespace sumire
