// What the first windows load: the program's own pictures, read as the PNG files they are, and the marks of
// the message boxes and icons of dialog buttons without the desktop's icon theme.
#include "app/MainFrame.h"
#include "dialogs/BookSelectDialog.h"
#include "library/Settings.h"
#include "platform/qt/JapaneseFonts.h"
#include "platform/qt/MessageBox.h"
#include "platform/qt/ResourcePicture.h"
#include "windowsupport/Controls.h"
#include "windowsupport/LibraryFixture.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QMessageBox>
#include <QStyle>
#include <QTest>
#include <gtest/gtest.h>

namespace sumire::test {
namespace {

bool imagePluginLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
}

class FirstWindowTest : public ::testing::Test, protected LibraryFixture {
protected:
    FirstWindowTest() { MessageBox::clearHistory(); }
};

// The main window with its answer faces and the book selection with its picture buttons and tree icons.
TEST_F(FirstWindowTest, TheMainWindowAndTheBookSelectionLoadNoImagePlugIn)
{
    if (imagePluginLoaded()) {
        GTEST_SKIP() << "an earlier test in this process loaded an image plug-in";
    }
    makeBook("単語", 3);
    Settings settings;
    bool selectionShown = false;
    onNextModal([&](QWidget* dialog) {
        selectionShown = dialog->findChild<QWidget*>(QString::number(BookSelectDialog::OkId)) != nullptr;
        click(control(dialog, BookSelectDialog::CancelId));
    });
    MainFrame frame(settings, data, QString::fromStdString(dir.path()), QStringLiteral("sumire"));
    frame.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return selectionShown; }));
    EXPECT_FALSE(frame.windowIcon().isNull());
    EXPECT_FALSE(imagePluginLoaded());
}

TEST(MessageMarkTest, EachBoxShowsTheProgramsMarkAndDialogButtonsQtsIcons)
{
    const struct {
        QMessageBox::Icon icon;
        const char* picture;
    } marks[] = {{QMessageBox::Information, ":/images/message-information.png"},
                 {QMessageBox::Question, ":/images/message-question.png"},
                 {QMessageBox::Warning, ":/images/message-warning.png"},
                 {QMessageBox::Critical, ":/images/message-critical.png"}};
    for (const auto& mark : marks) {
        SCOPED_TRACE(mark.picture);
        QMessageBox box(mark.icon, MessageBox::caption(), QStringLiteral("?"), QMessageBox::Ok);
        const QImage expected =
            ResourcePicture::read(QString::fromLatin1(mark.picture)).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(expected.isNull());
        EXPECT_EQ(box.iconPixmap().toImage().convertToFormat(QImage::Format_ARGB32), expected);
    }
    // Where the desktop shows icons on dialog buttons (the offscreen platform does not), they are Qt's own.
    for (const auto button : {QStyle::SP_DialogOkButton, QStyle::SP_DialogCancelButton, QStyle::SP_DialogYesButton,
                              QStyle::SP_DialogNoButton}) {
        EXPECT_FALSE(QApplication::style()->standardIcon(button).availableSizes().isEmpty()) << button;
    }
}

// Made in a face that Qt does not know, every font would first have fontconfig search its aliases and fallbacks.
TEST(FirstWindowFontTest, TheWindowsFontsAreMadeInTheInstalledGothicTheFaceNameMapsTo)
{
    for (const QFont& font : {JapaneseFonts::pointFont(9), JapaneseFonts::pixelFont(32, true)}) {
        EXPECT_TRUE(QFontDatabase::hasFamily(font.family())) << qPrintable(font.family());
        EXPECT_EQ(QFontInfo(font).family(), QFontInfo(QFont(JapaneseFonts::gothic())).family());
    }
}

} // namespace
} // namespace sumire::test
