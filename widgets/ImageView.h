#pragma once

#include <QColor>
#include <QRect>
#include <QWidget>

namespace sumire {

class Image;

// Shows one Image shrunk to fit and centred, never enlarged, drawn straight from the image's own pixel
// memory without smoothing. The image is not owned; it must live until the next setImage.
class ImageView : public QWidget {
    Q_OBJECT

public:
    explicit ImageView(QWidget* parent = nullptr);

    void setImage(const Image* image);
    const Image* image() const { return m_image; }

    // Where a picture of `picture` pixels lands in a view of `client` pixels.
    static QRect placement(QSize client, QSize picture);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const Image* m_image = nullptr;
    QColor m_withImage{255, 255, 255};
    QColor m_withoutImage;
};

} // namespace sumire
