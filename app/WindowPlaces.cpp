/*
 * Carries window positions between the preferences and the windows, under a name for each window.
 */
#include "app/WindowPlaces.h"

#include "library/Preferences.h"
#include "platform/qt/ScreenFit.h"

#include <QWidget>

namespace sumire {

WindowPlaces::WindowPlaces(Preferences& preferences) : m_preferences(preferences) {}

void WindowPlaces::restore(QWidget* window, const char* name) const
{
    if (const std::optional<Preferences::Place> place = m_preferences.place(name)) {
        ScreenFit::restore(window, QRect(place->x, place->y, place->width, place->height));
    }
}

void WindowPlaces::keep(const QWidget* window, const char* name)
{
    // normalGeometry() is the place a maximised window returns to, so that is what gets kept; the
    // current geometry serves when there is none.
    const QRect shown = window->normalGeometry().isValid() ? window->normalGeometry() : window->geometry();
    m_preferences.setPlace(name, Preferences::Place{shown.x(), shown.y(), shown.width(), shown.height()});
    m_preferences.save();
}

} // namespace sumire
