#include "platform/qt/ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace sumire {

namespace {

// What a window manager's frame takes around a window: its borders and its title bar. Before the window is
// shown its frame is not known, so the widest frame of the common desktops is allowed for.
constexpr int kFrameWidth = 16;
constexpr int kFrameHeight = 48;
constexpr int kGap = 8;

// `rect` moved by the least amount that puts it inside `area`, or at its top-left when it is larger.
QRect inside(QRect rect, const QRect& area)
{
    rect.moveRight(std::min(rect.right(), area.right()));
    rect.moveBottom(std::min(rect.bottom(), area.bottom()));
    rect.moveLeft(std::max(rect.left(), area.left()));
    rect.moveTop(std::max(rect.top(), area.top()));
    return rect;
}

// The window with room for its frame, which the window manager adds around the position Qt is given.
QRect withFrame(const QWidget* window, QPoint topLeft)
{
    return QRect(topLeft, window->size() + QSize(kFrameWidth, kFrameHeight));
}

} // namespace

QRect ScreenFit::availableArea(const QWidget* owner)
{
    QScreen* screen = owner != nullptr ? owner->screen() : nullptr;
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    return screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 640, 480);
}

void ScreenFit::resize(QWidget* window, QSize wanted)
{
    const QSize room = availableArea(window->parentWidget()).size() - QSize(kFrameWidth, kFrameHeight);
    window->resize(wanted.boundedTo(room).expandedTo(window->minimumSize()));
}

void ScreenFit::centre(QWidget* window, const QWidget* owner)
{
    const QRect area = availableArea(owner);
    const QRect around = owner != nullptr && owner->isVisible() ? owner->frameGeometry() : area;
    QRect placed = withFrame(window, QPoint());
    placed.moveCenter(around.center());
    window->move(inside(placed, area).topLeft());
}

void ScreenFit::keepClear(QWidget* window, const QRect& uncovered)
{
    const QRect frame = window->frameGeometry();
    if (!frame.intersects(uncovered)) {
        return;
    }
    const QRect area = availableArea(window);
    QRect below = frame;
    below.moveTop(uncovered.bottom() + kGap);
    QRect above = frame;
    above.moveBottom(uncovered.top() - kGap);
    QRect right = frame;
    right.moveLeft(uncovered.right() + kGap);
    QRect left = frame;
    left.moveRight(uncovered.left() - kGap);
    for (const QRect& placed : {below, above, right, left}) {
        if (area.contains(placed)) {
            window->move(placed.topLeft());
            return;
        }
    }
    window->move(inside(below, area).topLeft());
}

} // namespace sumire
