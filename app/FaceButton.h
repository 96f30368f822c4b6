#pragma once

#include <QAbstractButton>
#include <QIcon>

namespace sumire {

// A push button drawn by the program: a grey ground, a 3-D frame of four lines, and a picture face
// centred on it, moved down and right by one pixel while pressed. Disabled, it shows its disabled face. A face
// may hold a picture for each device pixel ratio; the one the screen wants is drawn.
class FaceButton : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr int kFaceWidth = 214;
    static constexpr int kFaceHeight = 36;

    FaceButton(QIcon normalFace, QIcon disabledFace, QWidget* parent = nullptr);

    // The top left corner of the face on a button of `size`.
    static QPoint facePosition(QSize size, bool pressed);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QIcon m_normalFace;
    QIcon m_disabledFace;
};

} // namespace sumire
