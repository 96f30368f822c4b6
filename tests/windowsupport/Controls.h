#pragma once

#include <QString>
#include <QWidget>

#include <functional>

namespace sumire::test {

void reportMissingControl(const QWidget* root, int id);

// The control with id `id` (its object name) below `root`; fails the test when there is none.
template <typename T = QWidget> T* control(const QWidget* root, int id)
{
    T* found = root->findChild<T*>(QString::number(id));
    if (found == nullptr) {
        reportMissingControl(root, id);
    }
    return found;
}

// A left click in the middle of `widget`, as the user makes it.
void click(QWidget* widget);
// Types `text` into the focused `widget`: ASCII as key presses, anything else as an input method's commit.
void type(QWidget* widget, const QString& text);
// Replaces the text of a line or text edit the way a user would: select all, then type.
void retype(QWidget* widget, const QString& text);

// In a book selection `dialog`: selects the item named `name` and returns true, or, when there is none, presses
// Cancel and returns false.
bool selectInBookSelection(QWidget* dialog, const QString& name);

// Runs `interaction` on the next modal dialog that opens, once the event loop turns; queue it before the
// action that opens the dialog.
void onNextModal(std::function<void(QWidget*)> interaction);

} // namespace sumire::test
