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

// The frame around `owner`, which the window manager gives its dialogs too; before it is known, room for the
// widest frame of the common desktops, its title bar above.
QMargins frameOf(const QWidget* owner)
{
    if (owner != nullptr && owner->isVisible() && owner->frameGeometry() != owner->geometry()) {
        const QRect frame = owner->frameGeometry();
        const QRect inner = owner->geometry();
        return QMargins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                        frame.bottom() - inner.bottom());
    }
    return QMargins(kFrameWidth / 2, kFrameHeight - kFrameWidth / 2, kFrameWidth / 2, kFrameWidth / 2);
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

// The window is placed without its frame: the window manager then puts the frame around it where it stands,
// and a dialog framed like its owner has its frame centred on the owner's.
void ScreenFit::centre(QWidget* window, const QWidget* owner)
{
    const QRect area = availableArea(owner);
    const QRect around = owner != nullptr && owner->isVisible() ? owner->geometry() : area;
    const QMargins frame = frameOf(owner);
    QRect placed(QPoint(), window->size());
    placed.moveCenter(around.center());
    window->setGeometry(inside(placed + frame, area) - frame);
}

void ScreenFit::restore(QWidget* window, const QRect& geometry)
{
    QScreen* screen = QGuiApplication::screenAt(geometry.center());
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    const QRect area = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 640, 480);
    const QMargins frame = frameOf(nullptr);
    const QSize size =
        geometry.size().boundedTo(area.size() - QSize(kFrameWidth, kFrameHeight)).expandedTo(window->minimumSize());
    window->setGeometry(inside(QRect(geometry.topLeft(), size) + frame, area) - frame);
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
