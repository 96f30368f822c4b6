#pragma once

class QWidget;

namespace sumire {

class Preferences;

// Where the main window and the editor stood when they last closed, kept by name in the preferences, so that each
// opens there again, fitted to the screens there are now.
class WindowPlaces {
public:
    static constexpr const char* kMain = "main";
    static constexpr const char* kEditor = "editor";

    // The preferences are not owned.
    explicit WindowPlaces(Preferences& preferences);

    // Moves `window` to where the window `name` stood; leaves it where it is when no place is kept.
    void restore(QWidget* window, const char* name) const;
    // Keeps where `window` stands, unmaximised, as the place of `name`, and saves the preferences.
    void keep(const QWidget* window, const char* name);

private:
    Preferences& m_preferences;
};

} // namespace sumire
