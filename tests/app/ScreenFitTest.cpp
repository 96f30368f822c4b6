// Every window's first size and place on the screen the test runs on: inside its free area, frame included,
// and each dialog centred on its owner. ctest runs these on 1280×1024 and 1920×1080 at scales 1, 1.5 and 2.
#include "app/MainFrame.h"
#include "book/EditBook.h"
#include "dialogs/AboutDialog.h"
#include "dialogs/BookSelectDialog.h"
#include "dialogs/ConditionDialog.h"
#include "dialogs/HelpWindow.h"
#include "dialogs/ManageDialog.h"
#include "dialogs/PasswordDialog.h"
#include "dialogs/QuestionEditor.h"
#include "dialogs/RangeDialog.h"
#include "dialogs/SettingsSheet.h"
#include "learning/ReviewStates.h"
#include "library/Preferences.h"
#include "library/Settings.h"
#include "platform/qt/FontChooser.h"
#include "platform/qt/MessageBox.h"
#include "statistics/StatisticsWindow.h"
#include "windowsupport/Controls.h"
#include "windowsupport/LibraryFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <fstream>

namespace sumire::test {
namespace {

std::string describe(const QWidget* window)
{
    const QRect frame = window->frameGeometry();
    const QRect area = window->screen()->availableGeometry();
    return window->metaObject()->className() + (" " + window->objectName().toStdString()) + " at " +
           std::to_string(frame.x()) + "," + std::to_string(frame.y()) + " " + std::to_string(frame.width()) + "x" +
           std::to_string(frame.height()) + " on " + std::to_string(area.width()) + "x" +
           std::to_string(area.height()) + " at scale " + qgetenv("QT_SCALE_FACTOR").toStdString();
}

void expectInside(const QWidget* window)
{
    EXPECT_TRUE(window->screen()->availableGeometry().contains(window->frameGeometry())) << describe(window);
}

// Centred on the owner wherever that keeps the window on the screen; near the edge it is moved inside. Under a
// window manager (a display other than offscreen) the frame comes a moment after the window is shown.
void expectCentredOn(const QWidget* window, const QWidget* owner)
{
    if (owner->frameGeometry() != owner->geometry()) {
        QTest::qWaitFor([window] { return window->frameGeometry() != window->geometry(); }, 2000);
    }
    QRect centred = window->frameGeometry();
    centred.moveCenter(owner->frameGeometry().center());
    if (!window->screen()->availableGeometry().contains(centred)) {
        return;
    }
    const QPoint off = window->frameGeometry().center() - owner->frameGeometry().center();
    EXPECT_LE(off.manhattanLength(), 4) << describe(window) << " over " << describe(owner);
}

// Runs the modal `dialog` and checks its first place once it is up.
void expectPlaced(QDialog& dialog, const QWidget* owner)
{
    onNextModal([&](QWidget* shown) {
        expectInside(shown);
        if (owner != nullptr) {
            expectCentredOn(shown, owner);
        }
        static_cast<QDialog*>(shown)->reject();
    });
    dialog.exec();
}

class ScreenFitTest : public ::testing::Test, protected LibraryFixture {
protected:
    ScreenFitTest() { MessageBox::clearHistory(); }

    // The main window as the program starts it, with the book selection it opens at once.
    void startMainWindow()
    {
        onNextModal([this](QWidget* selection) {
            expectInside(selection);
            expectCentredOn(selection, frame.get());
            click(control(selection, BookSelectDialog::CancelId));
        });
        frame = std::make_unique<MainFrame>(settings, data, QString::fromStdString(dir.path()), "sumire");
        frame->show();
        QTest::qWait(0);
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; }));
    }

    Settings settings;
    std::unique_ptr<MainFrame> frame;
};

TEST_F(ScreenFitTest, TheMainWindowAndEveryDialogOpenInsideTheScreenCentredOnTheirOwner)
{
    makeBook("本", 3);
    startMainWindow();
    expectInside(frame.get());

    ConditionDialog condition(ConditionKind::All, 0, true, frame.get());
    expectPlaced(condition, frame.get());
    RangeDialog range(0, 2, true, 3, frame.get());
    expectPlaced(range, frame.get());
    Preferences preferences{std::string()};
    SettingsSheet sheet(settings, preferences, frame.get());
    expectPlaced(sheet, frame.get());
    AboutDialog about(frame.get());
    expectPlaced(about, frame.get());
    PasswordDialog password(settings, frame.get());
    expectPlaced(password, frame.get());
    FontChooser font(QFont(), frame.get());
    expectPlaced(font, frame.get());
    EditBook book{NoticeSink::unheard()};
    book.open(data + "本.IDX");
    ManageDialog manage(book, frame.get());
    expectPlaced(manage, frame.get());
    // With all its charts and a list of weak questions, taller than a screen at a large scale.
    IndexRecord asked{};
    asked.askedCount = 2;
    const std::vector<IndexRecord> counts(3, asked);
    const std::vector<DayFigure> days = {{20000, 4, 3}};
    StatisticsWindow statistics({BookFigures(counts, days, 20000),
                                 {},
                                 QStringLiteral("本"),
                                 {},
                                 ScheduleFigures(ReviewStates(3), ReviewScheduler(), 20000 * 86400)},
                                frame.get());
    expectPlaced(statistics, frame.get());

    std::ofstream(dir.path() + "/sumire.html") << "<p>ヘルプ</p>";
    frame->showHelp();
    auto* help = frame->findChild<HelpWindow*>();
    ASSERT_NE(help, nullptr);
    expectInside(help);
}

TEST_F(ScreenFitTest, TheEditorFitsOrScrollsWithEveryControlAtItsUsableSize)
{
    makeBook("本", 3);
    startMainWindow();
    onNextModal([](QWidget* selection) {
        expectInside(selection);
        click(control(selection, BookSelectDialog::CancelId));
    });
    QuestionEditor editor(settings, data, frame.get());
    editor.show();
    QTest::qWait(0);
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; }));
    expectInside(&editor);
    expectCentredOn(&editor, frame.get());
    for (QWidget* control : editor.findChildren<QWidget*>()) {
        if ((qobject_cast<QLineEdit*>(control) != nullptr || qobject_cast<QAbstractButton*>(control) != nullptr) &&
            control->isVisibleTo(&editor)) {
            const QSize least = control->minimumSizeHint().expandedTo(control->minimumSize());
            EXPECT_GE(control->width(), least.width()) << control->objectName().toStdString();
            EXPECT_GE(control->height(), least.height()) << control->objectName().toStdString();
        }
    }
    // The fields scroll; the buttons that save, undo and close, and the key, stay in view.
    for (const int id : {QuestionEditor::SaveNewId, QuestionEditor::UndoId, QuestionEditor::CloseId,
                         QuestionEditor::ManageId, QuestionEditor::ListId}) {
        QWidget* shown = control(&editor, id);
        const QRect place(shown->mapTo(&editor, QPoint(0, 0)), shown->size());
        EXPECT_TRUE(editor.rect().contains(place)) << id;
    }
    editor.reject();
}

// Every dialog, Qt's own included, stands centred on its owner or, without one, on the screen, unless its code
// placed it before showing it.
TEST(DialogPlacementTest, DialogsStandCentredOnTheirOwnerOrTheScreenUnlessTheirCodePlacedThem)
{
    QWidget owner;
    owner.setGeometry(60, 80, 600, 400);
    owner.show();
    QDialog over(&owner);
    over.resize(200, 100);
    over.show();
    EXPECT_LE((over.geometry().center() - owner.geometry().center()).manhattanLength(), 1);

    // A message box settles its size as it is shown, the more so for a text that wraps.
    QMessageBox box(
        QMessageBox::Information, QStringLiteral("すみれ舎"),
        QStringLiteral("問題集を 1 冊作りました。\n") + QString(8, QLatin1Char('/')) +
            QStringLiteral("とても長いグループの名前をつけてみました/英単語.IDX: 6 問 (画像 2、音声 1、記録 12 件)"),
        QMessageBox::Ok, &owner);
    box.show();
    EXPECT_LE((box.geometry().center() - owner.geometry().center()).manhattanLength(), 1);
    box.hide();

    QDialog alone;
    alone.resize(200, 100);
    alone.show();
    EXPECT_LE((alone.geometry().center() - alone.screen()->availableGeometry().center()).manhattanLength(), 1);

    QDialog placed(&owner);
    placed.resize(200, 100);
    placed.move(20, 30);
    placed.show();
    EXPECT_EQ(placed.pos(), QPoint(20, 30));
}

} // namespace
} // namespace sumire::test
