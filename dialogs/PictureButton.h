#pragma once

#include <QAbstractButton>
#include <QIcon>

class QPainter;

namespace sumire {

// A push button that shows a picture for each of its states: up, pressed and disabled. A picture that cannot be
// loaded is drawn as a plain raised button with the text, so the button works before its pictures exist.
// A picture's drawing for a screen of twice the pixels, "OKU@2x.png" beside "OKU.png", is drawn there.
class PictureButton : public QAbstractButton {
    Q_OBJECT
public:
    // Resource names such as ":/images/OKU.png"; `disabled` may be empty when the button is never disabled.
    PictureButton(const QString& text, const QString& up, const QString& pressed, const QString& disabled,
                  QWidget* parent);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void drawFocus(QPainter& painter);

    QIcon m_up;
    QIcon m_pressed;
    QIcon m_disabled;
    // The pictures' size at scale 1, which the button keeps.
    QSize m_size;
};

} // namespace sumire
