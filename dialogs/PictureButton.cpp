#include "dialogs/PictureButton.h"

#include "platform/qt/ResourcePicture.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace sumire {

namespace {

// The size of a button whose pictures are missing: that of the OK and CANCEL pictures.
constexpr int kWidth = 128;
constexpr int kHeight = 32;

// The icon also takes "NAME@2x.png" beside the file, when there is one.
QIcon loadPicture(const QString& name)
{
    return name.isEmpty() ? QIcon() : ResourcePicture::icon(name);
}

} // namespace

PictureButton::PictureButton(const QString& text, const QString& up, const QString& pressed, const QString& disabled,
                             QWidget* parent)
    : QAbstractButton(parent),
      m_up(loadPicture(up)),
      m_pressed(loadPicture(pressed)),
      m_disabled(loadPicture(disabled)),
      m_size(m_up.isNull() ? QSize(kWidth, kHeight) : m_up.availableSizes().constFirst())
{
    setText(text);
    setFocusPolicy(Qt::StrongFocus);
    // The pictures are drawn as they are, so the button keeps their size.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize PictureButton::sizeHint() const
{
    return m_size;
}

void PictureButton::paintEvent(QPaintEvent*)
{
    const QIcon& picture = !isEnabled() ? m_disabled : isDown() ? m_pressed : m_up;
    if (!picture.isNull()) {
        QPainter painter(this);
        painter.drawPixmap(rect(), picture.pixmap(size(), devicePixelRatioF(), QIcon::Normal));
        drawFocus(painter);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionButton option;
    option.initFrom(this);
    option.text = text();
    option.state |= isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
    painter.drawControl(QStyle::CE_PushButton, option);
}

// The pictures have no focused state of their own, so a keyboard user sees the focus as the style's frame.
void PictureButton::drawFocus(QPainter& painter)
{
    if (!hasFocus()) {
        return;
    }
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.rect = rect().adjusted(3, 3, -3, -3);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}

} // namespace sumire
