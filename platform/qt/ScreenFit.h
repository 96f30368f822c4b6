#pragma once

#include <QRect>
#include <QSize>

class QWidget;

namespace sumire {

// Every window opens inside the free area of its screen, whatever the scale: no larger than that area, with
// room left for the window manager's frame, and centred on its owner or, without one, on the screen.
class ScreenFit {
public:
    // The free area (without panels and docks) of the screen that shows `owner`, or of the primary screen.
    static QRect availableArea(const QWidget* owner);
    // Resizes `window` to `wanted`, made smaller where the free area of its owner's screen is smaller.
    static void resize(QWidget* window, QSize wanted);
    // Moves `window` so that it stands centred on `owner` (on the screen without one), inside the free area.
    static void centre(QWidget* window, const QWidget* owner);
    // Puts `window` at `geometry` (without its frame), where it stood before: made smaller where the free area
    // of the screen it lands on is smaller now, and moved inside that area, frame and all.
    static void restore(QWidget* window, const QRect& geometry);
    // Moves `window` below or above `uncovered` (global coordinates) when it covers any of it.
    static void keepClear(QWidget* window, const QRect& uncovered);
};

} // namespace sumire
