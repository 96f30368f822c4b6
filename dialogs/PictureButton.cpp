#include "dialogs/PictureButton.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace sumire {

namespace {

// The size of a button whose pictures are missing: that of the OK and CANCEL pictures.
constexpr int kWidth = 128;
constexpr int kHeight = 32;

QPixmap loadPicture(const QString& name)
{
    return name.isEmpty() ? QPixmap() : QPixmap(name);
}

} // namespace

PictureButton::PictureButton(const QString& text, const QString& up, const QString& pressed, const QString& disabled,
                             QWidget* parent)
    : QAbstractButton(parent), m_up(loadPicture(up)), m_pressed(loadPicture(pressed)), m_disabled(loadPicture(disabled))
{
    setText(text);
    setFocusPolicy(Qt::StrongFocus);
    // The pictures are drawn as they are, so the button keeps their size.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize PictureButton::sizeHint() const
{
    return m_up.isNull() ? QSize(kWidth, kHeight) : m_up.size();
}

void PictureButton::paintEvent(QPaintEvent*)
{
    const QPixmap& picture = !isEnabled() ? m_disabled : isDown() ? m_pressed : m_up;
    if (!picture.isNull()) {
        QPainter painter(this);
        painter.drawPixmap(rect(), picture);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionButton option;
    option.initFrom(this);
    option.text = text();
    option.state |= isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
    painter.drawControl(QStyle::CE_PushButton, option);
}

} // namespace sumire
