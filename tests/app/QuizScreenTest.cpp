// The quiz screen's parts on their own: where the picture lands, how a panel and the bar lay out their
// controls, and how a face button is drawn.
#include "app/AnswerBar.h"
#include "app/FaceButton.h"
#include "app/QuizPanel.h"
#include "book/QuestionSide.h"
#include "content/Cp932.h"
#include "library/Settings.h"
#include "platform/qt/MessageBox.h"
#include "support/Contents.h"
#include "widgets/ImageView.h"
#include "windowsupport/Controls.h"

#include <QDir>
#include <QIcon>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace sumire::test {
namespace {

// A 24-bit picture whose upper half is `top` and lower half `bottom`.
std::unique_ptr<Image> twoColourImage(int width, int height, QColor top, QColor bottom)
{
    // The header comes before CreateBitmap, which is given no size of its own. With an odd height
    // the middle row goes to `top`: of 5 rows, 0 and 1 get `bottom`, 2 to 4 get `top`.
    auto image = std::make_unique<Image>();
    image->setHeader(BitmapInfo::create(width, height, 24, 0));
    image->CreateBitmap();
    for (int y = 0; y < height; ++y) {
        // Row 0 is the bottom row.
        const QColor colour = y < height / 2 ? bottom : top;
        std::uint8_t* row = image->row(y);
        for (int x = 0; x < width; ++x) {
            row[3 * x] = std::uint8_t(colour.blue());
            row[3 * x + 1] = std::uint8_t(colour.green());
            row[3 * x + 2] = std::uint8_t(colour.red());
        }
    }
    return image;
}

TEST(ImageViewTest, PicturesShrinkToFitAndAreCentredButNeverEnlarged)
{
    struct Case {
        QSize client;
        QSize picture;
        QRect expected;
    };
    // 1000x500 in a width of 200 shrinks by 5 to 200x100, and (400 - 100) / 2 = 150 centres it.
    // 30x400 in a height of 200 halves to 15x200, whose left edge, 7.5, is rounded down to 7. A
    // client area of no size gives an empty rectangle.
    const Case cases[] = {
        {{200, 400}, {1000, 500}, {0, 150, 200, 100}}, // too wide: shrunk to the width
        {{30, 200}, {30, 400}, {7, 0, 15, 200}},       // too tall: shrunk to the height
        {{300, 300}, {50, 50}, {125, 125, 50, 50}},    // small: drawn as it is, centred
        {{0, 0}, {50, 50}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ImageView::placement(c.client, c.picture), c.expected)
            << c.picture.width() << "x" << c.picture.height();
    }
}

TEST(ImageViewTest, DrawsTheBottomUpPictureTheRightWayUp)
{
    // Declared before the view, which gets a plain pointer to it, so that the picture outlives the
    // view. Both are 4x4, so no scaling blends the two colours.
    const auto image = twoColourImage(4, 4, Qt::red, Qt::blue);
    ImageView view;
    view.resize(4, 4);
    view.setImage(image.get());
    const QImage shown = view.grab().toImage();
    EXPECT_EQ(shown.pixelColor(1, 0), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(1, 3), QColor(Qt::blue));
}

class QuizPanelTest : public ::testing::Test {
protected:
    QuizPanelTest() : panel(QStringLiteral("問題"), QColor(200, 200, 255)) { panel.setActive(true); }

    QRect geometryOf(int id) const { return control(&panel, id)->geometry(); }

    QuizPanel panel;
    QuestionSide side;
};

TEST_F(QuizPanelTest, ATextAloneFillsTheWidthBelowTheCaption)
{
    side.text = makeText(Cp932::fromUtf8("りんご"));
    panel.setContent(&side);
    panel.layoutChildren(600, 300);
    // The caption takes the top 32 pixels, which leaves 300 - 32 = 268 for the text.
    EXPECT_EQ(geometryOf(QuizPanel::TextId), QRect(0, 32, 600, 268));
    EXPECT_EQ(control<QPlainTextEdit>(&panel, QuizPanel::TextId)->toPlainText(), QStringLiteral("りんご"));
    EXPECT_TRUE(control(&panel, QuizPanel::ImageId)->isHidden());
    EXPECT_TRUE(control(&panel, QuizPanel::SoundId)->isHidden());
    EXPECT_TRUE(control(&panel, QuizPanel::UrlId)->isHidden());
}

TEST_F(QuizPanelTest, ThePictureColumnIsAtMostAThirdOfTheWidth)
{
    struct Case {
        int pictureWidth;
        int panelWidth;
        int column;
        int textLeft;
    };
    // The column is the smaller of the picture's width and a third of the panel's: 600 / 3 = 200,
    // then 50, then 20 / 3 = 6. The text follows after a gap of 16, at 216 and 66; in the last
    // case 6 + 16 = 22 would lie beyond the panel's width of 20.
    const Case cases[] = {
        {1000, 600, 200, 216},
        {50, 600, 50, 66},
        {50, 20, 6, 6}, // no room for the gap: the text starts at the column's edge
    };
    for (const Case& c : cases) {
        side.image = twoColourImage(c.pictureWidth, 40, Qt::red, Qt::blue);
        panel.setContent(&side);
        panel.layoutChildren(c.panelWidth, 300);
        EXPECT_EQ(geometryOf(QuizPanel::ImageId), QRect(0, 32, c.column, 268)) << c.pictureWidth;
        EXPECT_EQ(geometryOf(QuizPanel::TextId).left(), c.textLeft) << c.pictureWidth;
        // The panel is never shown here, so isVisible would be false for its children; isVisibleTo
        // tells whether the control would appear along with the panel.
        EXPECT_TRUE(control(&panel, QuizPanel::ImageId)->isVisibleTo(&panel));
    }
}

TEST_F(QuizPanelTest, SoundAndUrlButtonsFollowTheSide)
{
    side.sound = makeSound(100);
    side.supple = std::make_unique<Supple>();
    side.supple->Set(nullptr); // a supplement without a URL shows no button
    panel.setContent(&side);
    panel.layoutChildren(600, 300);
    EXPECT_TRUE(control(&panel, QuizPanel::SoundId)->isVisibleTo(&panel));
    EXPECT_FALSE(control(&panel, QuizPanel::UrlId)->isVisibleTo(&panel));
    // Placed from the right edge: 600 - 30 - 100 = 470. The URL button, when there is one, stands
    // 10 further left: 470 - 10 - 100 = 360.
    EXPECT_EQ(geometryOf(QuizPanel::SoundId), QRect(470, 4, 100, 24));

    side.supple->Set("example.com");
    panel.setContent(&side);
    panel.layoutChildren(600, 300);
    EXPECT_TRUE(control(&panel, QuizPanel::UrlId)->isVisibleTo(&panel));
    EXPECT_EQ(geometryOf(QuizPanel::UrlId), QRect(360, 4, 100, 24));

    // No layout follows, so setContent itself has to hide the button and empty the text.
    panel.setContent(nullptr);
    EXPECT_FALSE(control(&panel, QuizPanel::SoundId)->isVisibleTo(&panel));
    EXPECT_TRUE(control<QPlainTextEdit>(&panel, QuizPanel::TextId)->toPlainText().isEmpty());
}

TEST_F(QuizPanelTest, CaptionAndTextTakeTheirColoursFromTheState)
{
    panel.resize(300, 200);
    // Grabs the control anew at each call, so a change of state between two calls is seen. The
    // pixel near the far corner is expected to show background, not lettering.
    const auto colourAt = [this](int id) {
        QWidget* child = control(&panel, id);
        return child->grab().toImage().pixelColor(child->width() - 3, child->height() - 3);
    };
    EXPECT_EQ(colourAt(QuizPanel::CaptionId), QColor(200, 200, 255));
    panel.setActive(false);
    EXPECT_EQ(colourAt(QuizPanel::CaptionId), QColor(192, 192, 192));
}

TEST(AnswerBarTest, RightAndWrongShareTheWidthWrongTakingTheOddPixel)
{
    Settings settings;
    AnswerBar bar(settings);
    bar.updateButtons(true);
    // 501 / 2 is 250 as well, which leaves 251 for the wrong button, so no column stays uncovered.
    for (const int width : {500, 501}) {
        bar.layoutChildren(width, 40);
        EXPECT_EQ(bar.button(AnswerBar::RightId)->geometry(), QRect(0, 0, 250, 40));
        EXPECT_EQ(bar.button(AnswerBar::WrongId)->geometry(), QRect(250, 0, width - 250, 40));
    }
    // The layout depends on which buttons were chosen last, so updateButtons comes before
    // layoutChildren.
    bar.updateButtons(false);
    bar.layoutChildren(500, 40);
    EXPECT_EQ(bar.button(AnswerBar::AnswerCheckId)->geometry(), QRect(0, 0, 500, 40));
    EXPECT_TRUE(bar.button(AnswerBar::RightId)->isHidden());
}

TEST(FaceButtonTest, TheFaceSitsTwoPixelsDownAndOneMoreWhilePressed)
{
    QImage face(FaceButton::kFaceWidth, FaceButton::kFaceHeight, QImage::Format_RGB32);
    face.fill(Qt::green);
    QImage disabled = face;
    disabled.fill(Qt::darkGray);
    FaceButton button(QIcon(QPixmap::fromImage(face)), QIcon(QPixmap::fromImage(disabled)));
    button.resize(500, 40);
    // The face is centred, (500 - 214) / 2 = 143, so the test counts on a face 214 pixels wide.
    const int left = (500 - 214) / 2;

    QImage drawn = button.grab().toImage();
    // Green here, but not in the pixel above or the one to the left, pins the face's corner to
    // exactly (143, 2).
    EXPECT_EQ(drawn.pixelColor(left, 2), QColor(Qt::green));
    EXPECT_NE(drawn.pixelColor(left, 1), QColor(Qt::green));
    EXPECT_NE(drawn.pixelColor(left - 1, 2), QColor(Qt::green));

    // setDown gives the pressed look without a click. The corner moves one right and one down, to
    // (144, 3); the pixels above and left of it show that the face moved rather than grew.
    button.setDown(true);
    drawn = button.grab().toImage();
    EXPECT_EQ(drawn.pixelColor(left + 1, 3), QColor(Qt::green));
    EXPECT_NE(drawn.pixelColor(left + 1, 2), QColor(Qt::green));
    EXPECT_NE(drawn.pixelColor(left, 3), QColor(Qt::green));
    // Pressed, the outer top-left edge is dark and the bottom-right light.
    EXPECT_EQ(drawn.pixelColor(0, 20), QColor(96, 96, 96));
    EXPECT_EQ(drawn.pixelColor(499, 20), QColor(240, 240, 240));

    // Released first, so that the disabled face is looked for at the raised place.
    button.setDown(false);
    button.setEnabled(false);
    EXPECT_EQ(button.grab().toImage().pixelColor(left, 2), QColor(Qt::darkGray));
}

// Run once more at a scale of 1.5 (see CMakeLists.txt), where a pixel of the frame covers one or two of the screen's.
TEST(FaceButtonTest, TheFrameReachesEveryEdgeAtAnyScale)
{
    QImage face(FaceButton::kFaceWidth, FaceButton::kFaceHeight, QImage::Format_RGB32);
    face.fill(Qt::green);
    FaceButton button(QIcon(QPixmap::fromImage(face)), QIcon(QPixmap::fromImage(face)));
    button.resize(300, 40);
    const QImage drawn = button.grab().toImage();
    // The edges are taken from the grabbed image, which counts the screen's pixels: at a scale of
    // 1.5 the 300x40 button gives 450x60.
    const int right = drawn.width() - 1;
    const int bottom = drawn.height() - 1;
    // A raised button is light along the left and top and dark along the right and bottom, the
    // reverse of a pressed one. The samples keep clear of the corners, where light meets dark: at
    // scale 1 they are rows 5 and 20, and columns 4, 18 and 295.
    for (const int y : {1 * drawn.height() / 8, drawn.height() / 2}) {
        EXPECT_EQ(drawn.pixelColor(0, y), QColor(240, 240, 240)) << y;
        EXPECT_EQ(drawn.pixelColor(right, y), QColor(48, 48, 48)) << y;
    }
    for (const int x : {4, drawn.width() / 16, right - 4}) {
        EXPECT_EQ(drawn.pixelColor(x, 0), QColor(240, 240, 240)) << x;
        EXPECT_EQ(drawn.pixelColor(x, bottom), QColor(48, 48, 48)) << x;
    }
}

// Run once more at a scale of 2 (see CMakeLists.txt), where the face's own drawing for twice the pixels is shown.
TEST(FaceButtonTest, DrawsTheFaceDrawnForTheScreensPixelRatioPixelForPixel)
{
    FaceButton button(QIcon(QStringLiteral(":/images/face111.png")), QIcon(QStringLiteral(":/images/face112.png")));
    button.resize(300, 40);
    // Both images are brought to one format because QImage takes images of different formats as
    // unequal.
    const QImage drawn = button.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int ratio = qRound(drawn.devicePixelRatio());
    const QImage face =
        QImage(ratio == 1 ? QStringLiteral(":/images/face111.png") : QStringLiteral(":/images/face111@2x.png"))
            .convertToFormat(QImage::Format_RGB32);
    // A picture that failed to load has a width of 0 and stops the test here.
    ASSERT_EQ(face.width(), FaceButton::kFaceWidth * ratio);
    // The position is in the widget's units; the ratio turns it into the image's pixels.
    const QPoint at = FaceButton::facePosition(button.size(), false) * ratio;
    EXPECT_EQ(drawn.copy(QRect(at, face.size())), face);
}

TEST(PicturesTest, EveryPictureHasItsDrawingForTwiceThePixels)
{
    const QDir images(QStringLiteral(":/images"));
    int pictures = 0;
    for (const QString& name : images.entryList()) {
        if (name.contains(QStringLiteral("@2x"))) {
            continue;
        }
        ++pictures;
        const QImage single(images.filePath(name));
        // The name is copied because replace changes a string in place. A missing partner loads as
        // a null image of size 0x0, which the comparison then reports by name.
        const QImage twice(images.filePath(QString(name).replace(QStringLiteral(".png"), QStringLiteral("@2x.png"))));
        EXPECT_EQ(twice.size(), single.size() * 2) << name.toStdString();
    }
    // Without this an empty image directory would pass, as the loop would check nothing.
    EXPECT_GT(pictures, 0);
}

} // namespace
} // namespace sumire::test
