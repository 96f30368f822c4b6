#include <QImage>
#include <QString>

#include <gtest/gtest.h>

namespace {

struct Embedded {
    const char* path;
    int width;
    int height;
};

// Every picture the windows load, at the size they lay it out for.
const Embedded pictures[] = {
    {":/images/face111.png", 214, 36},
    {":/images/face112.png", 214, 36},
    {":/images/face113.png", 214, 36},
    {":/images/face114.png", 214, 36},
    {":/images/face115.png", 214, 36},
    {":/images/face116.png", 214, 36},
    {":/images/tree103.png", 96, 16},
    {":/images/OKU.png", 128, 32},
    {":/images/OKD.png", 128, 32},
    {":/images/OKX.png", 128, 32},
    {":/images/CANCELU.png", 128, 32},
    {":/images/CANCELD.png", 128, 32},
    {":/images/KEYU.png", 27, 27},
    {":/images/KEYD.png", 27, 27},
    {":/images/KEYX.png", 27, 27},
    {":/images/sumire-48.png", 48, 48},
    {":/images/message-information.png", 32, 32},
    {":/images/message-question.png", 32, 32},
    {":/images/message-warning.png", 32, 32},
    {":/images/message-critical.png", 32, 32},
};

QImage load(const char* path)
{
    return QImage(QString::fromLatin1(path));
}

TEST(EmbeddedPictures, everyPictureIsEmbeddedAtItsSize)
{
    for (const Embedded& picture : pictures) {
        SCOPED_TRACE(picture.path);
        const QImage image = load(picture.path);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.width(), picture.width);
        EXPECT_EQ(image.height(), picture.height);
    }
}

// The answer bar copies a face unchanged onto a button filled with RGB(192, 192, 192): any other ground
// would show as a box around the mark and the word.
TEST(EmbeddedPictures, answerFacesArePaletteImagesOnTheButtonGrey)
{
    for (int id = 111; id <= 116; ++id) {
        SCOPED_TRACE(id);
        const QImage face = load(qPrintable(QStringLiteral(":/images/face%1.png").arg(id)));
        ASSERT_FALSE(face.isNull());
        EXPECT_EQ(face.format(), QImage::Format_Indexed8);
        for (const QPoint corner : {QPoint(0, 0), QPoint(213, 0), QPoint(0, 35), QPoint(213, 35)})
            EXPECT_EQ(face.pixel(corner), qRgb(192, 192, 192));
    }
}

// The tree takes white as transparent: a nearly white pixel, such as an anti-aliased edge, would show as a
// pale fringe around the icon.
TEST(EmbeddedPictures, treeIconsHaveNoNearlyWhiteFringe)
{
    const QImage strip = load(":/images/tree103.png");
    ASSERT_FALSE(strip.isNull());
    for (int icon = 0; icon < 6; ++icon)
        EXPECT_EQ(strip.pixel(icon * 16, 0), qRgb(255, 255, 255)) << "icon " << icon;
    for (int y = 0; y < strip.height(); ++y) {
        for (int x = 0; x < strip.width(); ++x) {
            const QRgb pixel = strip.pixel(x, y);
            const bool nearlyWhite = qRed(pixel) >= 244 && qGreen(pixel) >= 244 && qBlue(pixel) >= 244;
            EXPECT_TRUE(!nearlyWhite || pixel == qRgb(255, 255, 255)) << "at " << x << "," << y;
        }
    }
}

} // namespace
