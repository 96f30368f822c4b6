#include "app/FaceButton.h"

#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace sumire {

namespace {

// The frame's four lines, outer bottom-right, inner bottom-right, outer top-left, inner top-left.
struct FrameColours {
    QColor c0, c1, c2, c3;
};

const FrameColours kRaised{{48, 48, 48}, {96, 96, 96}, {240, 240, 240}, {224, 224, 224}};
const FrameColours kPressed{{240, 240, 240}, {224, 224, 224}, {96, 96, 96}, {48, 48, 48}};

// A polyline of axis-aligned segments through `points`, each segment without its end point, one pixel wide.
// The segments are filled as rectangles rather than stroked, so that at any scale a line stays as wide as
// a pixel and meets its neighbours without a gap.
void polyline(QPainter& painter, const QColor& colour, std::initializer_list<QPoint> points)
{
    const QPoint* from = nullptr;
    for (const QPoint& to : points) {
        if (from != nullptr) {
            const int left = to.x() < from->x() ? to.x() + 1 : from->x();
            const int top = to.y() < from->y() ? to.y() + 1 : from->y();
            const int width = std::max(1, std::abs(to.x() - from->x()));
            const int height = std::max(1, std::abs(to.y() - from->y()));
            painter.fillRect(QRect(left, top, width, height), colour);
        }
        from = &to;
    }
}

} // namespace

FaceButton::FaceButton(QIcon normalFace, QIcon disabledFace, QWidget* parent)
    : QAbstractButton(parent),
      m_normalFace(std::move(normalFace)),
      m_disabledFace(std::move(disabledFace))
{
    setFocusPolicy(Qt::NoFocus);
}

QPoint FaceButton::facePosition(QSize size, bool pressed)
{
    const int p = pressed ? 1 : 0;
    return QPoint((size.width() - kFaceWidth) / 2 + p, (size.height() - kFaceHeight) / 2 + p);
}

void FaceButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int l = 0;
    const int t = 0;
    const int r = width();
    const int b = height();
    painter.fillRect(rect(), QColor(192, 192, 192));
    const bool pressed = isDown();
    const FrameColours& c = pressed ? kPressed : kRaised;
    polyline(painter, c.c0, {{l, b - 1}, {r - 1, b - 1}, {r - 1, t - 1}});
    polyline(painter, c.c1, {{l + 1, b - 2}, {r - 2, b - 2}, {r - 2, t}});
    polyline(painter, c.c2, {{l, b - 2}, {l, t}, {r - 1, t}});
    polyline(painter, c.c3, {{l + 1, b - 3}, {l + 1, t + 1}, {r - 2, t + 1}});
    const QIcon& face = isEnabled() ? m_normalFace : m_disabledFace;
    painter.drawPixmap(facePosition(size(), pressed),
                       face.pixmap(QSize(kFaceWidth, kFaceHeight), devicePixelRatioF(), QIcon::Normal));
}

} // namespace sumire
