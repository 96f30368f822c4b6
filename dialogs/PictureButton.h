#pragma once

#include <QAbstractButton>
#include <QPixmap>

namespace sumire {

// A push button that shows a picture for each of its states: up, pressed and disabled. A picture that cannot be
// loaded is drawn as a plain raised button with the text, so the button works before its pictures exist.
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
    QPixmap m_up;
    QPixmap m_pressed;
    QPixmap m_disabled;
};

} // namespace sumire
