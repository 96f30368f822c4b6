// The program on a desktop in Japanese: Qt's own words, the font chooser of the quiz texts, and the help in the
// program's own window. Driven through the main window's menu commands, as the user reaches them.
#include "app/MainFrame.h"
#include "app/QuizPanel.h"
#include "content/UrlOpener.h"
#include "dialogs/HelpWindow.h"
#include "library/Settings.h"
#include "platform/qt/FileDialog.h"
#include "platform/qt/FontChooser.h"
#include "platform/qt/FontDialog.h"
#include "platform/qt/MessageBox.h"
#include "platform/qt/QtTranslations.h"
#include "support/TempDir.h"
#include "windowsupport/Controls.h"
#include "windowsupport/LibraryFixture.h"

#include <QAbstractButton>
#include <QAbstractFileIconProvider>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBrowser>
#include <gtest/gtest.h>

#include <fstream>

namespace sumire::test {
namespace {

// Compares the same Cancel button before, during and after the life of the translations object, so
// that both the loading and the removal of the translation are checked.
TEST(QtTranslationsTest, QtsOwnButtonsSpeakJapaneseWhateverTheLocale)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("すみれ舎"), QStringLiteral("?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // Taken before the translations are loaded, as the text the last box must show again.
    const QString english = box.button(QMessageBox::Cancel)->text();
    {
        const QtTranslations translations;
        ASSERT_TRUE(translations.loaded()) << "qtbase_ja.qm is missing from Qt's translations";
        QMessageBox translated(QMessageBox::Question, QStringLiteral("すみれ舎"), QStringLiteral("?"),
                               QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        for (const auto button : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}) {
            const QString text = translated.button(button)->text();
            // Kana and the common kanji lie at U+3000 and above. One such character is enough, so
            // a Latin letter beside them, as for a shortcut, does no harm.
            EXPECT_TRUE(std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x3000; }))
                << text.toStdString();
        }
    }
    // Gone with the object: the test environment's English is back.
    QMessageBox after(QMessageBox::Question, QString(), QString(), QMessageBox::Cancel);
    EXPECT_EQ(after.button(QMessageBox::Cancel)->text(), english);
}

// The texts are gathered inside the dialog while it is open and compared after it has closed.
TEST(QtTranslationsTest, TheFileDialogSpeaksJapaneseAndNamesEachPatternOnce)
{
    const QtTranslations translations;
    FileDialog::resetTestHooks();
    QStringList filters;
    QStringList labels;
    QString folderKind;
    // Set up before openFile is called, because that call returns only when the dialog is closed,
    // which the handler does at its end.
    onNextModal([&](QWidget* dialog) {
        auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(types, nullptr);
        for (int i = 0; i < types->count(); ++i) {
            filters << types->itemText(i);
        }
        for (const QLabel* label : dialog->findChildren<QLabel*>()) {
            labels << label->text();
        }
        // The kind the list gives each entry: Qt's catalogue has none for a folder.
        const auto* entries = dialog->findChild<QFileSystemModel*>();
        ASSERT_NE(entries, nullptr);
        folderKind = entries->iconProvider()->type(QFileInfo(QDir::tempPath()));
        static_cast<QDialog*>(dialog)->reject();
    });
    // The filter string is made of pairs of a name and its patterns, parted by bars and ended by
    // two. The names already carry their patterns, so the list must show each name as it stands,
    // without the patterns added a second time.
    FileDialog::openFile(nullptr, QStringLiteral("単語リストの取り込み"),
                         QStringLiteral("単語リスト(*.TXT;*.CSV)|*.TXT;*.CSV|全てのファイル(*.*)|*.*||"));
    EXPECT_EQ(filters, (QStringList{QStringLiteral("単語リスト(*.TXT;*.CSV)"), QStringLiteral("全てのファイル(*.*)")}));
    EXPECT_FALSE(labels.join(' ').contains(QStringLiteral("Look in"))) << labels.join('|').toStdString();
    EXPECT_FALSE(labels.join(' ').contains(QStringLiteral("File name"))) << labels.join('|').toStdString();
    EXPECT_EQ(folderKind, QStringLiteral("フォルダ"));
}

// Gives each test a shown main window over an empty library, with an empty message history, so
// that a later check for no messages speaks of the test's own steps alone.
class DesktopTest : public ::testing::Test, protected LibraryFixture {
protected:
    DesktopTest()
    {
        FontDialog::resetTestHooks();
        // No quiz: with no book the selection the window posts at start only says so.
        frame = std::make_unique<MainFrame>(settings, data, QString::fromStdString(dir.path()), "sumire");
        frame->show();
        // The start message must have come before the history is cleared; coming later, it would
        // be taken for one of the test's.
        EXPECT_TRUE(QTest::qWaitFor([] { return !MessageBox::history().empty(); }));
        MessageBox::clearHistory();
    }

    void trigger(MainFrame::Command command) { frame->action(command)->trigger(); }

    // Read from the text box itself, so it is the font in use there and not a stored setting.
    QFont panelFont() const { return control<QPlainTextEdit>(&frame->questionPanel(), QuizPanel::TextId)->font(); }

    // Declared before the window that is built with it, so it is made first and destroyed last.
    Settings settings;
    std::unique_ptr<MainFrame> frame;
};

// An empty string stands for a list without a current row, so a comparison fails there instead of
// following a null pointer.
QString current(const QWidget* dialog, int id)
{
    const QListWidgetItem* item = control<QListWidget>(dialog, id)->currentItem();
    return item != nullptr ? item->text() : QString();
}

// Goes to whatever holds the focus, so a run of these calls also tests the order in which Tab
// moves through the dialog.
void key(Qt::Key pressed)
{
    QTest::keyClick(QApplication::focusWidget(), pressed);
}

// Everything about the dialog is checked in the handler, which runs while the menu command is
// still waiting for the dialog. What the choice did to the panels is checked after the command
// returns.
TEST_F(DesktopTest, TheFontChooserOpensAtTheFontReallyUsedAndOffersJapaneseFamiliesWithoutEffects)
{
    const QFont before = panelFont();
    // The font asked for may be missing on the system; QFontInfo tells the one that took its
    // place, and that one the lists must have selected.
    const QFontInfo real(before);
    QString chosenFamily;
    onNextModal([&](QWidget* dialog) {
        EXPECT_EQ(current(dialog, FontChooser::FamilyId), real.family());
        EXPECT_EQ(current(dialog, FontChooser::StyleId), QFontDatabase::styleString(real));
        // The panel's size may be a fraction, while the list is compared by whole points.
        EXPECT_EQ(current(dialog, FontChooser::SizeId), QString::number(qRound(real.pointSizeF())));
        auto* families = control<QListWidget>(dialog, FontChooser::FamilyId);
        for (int row = 0; row < families->count(); ++row) {
            EXPECT_TRUE(QFontDatabase::writingSystems(families->item(row)->text()).contains(QFontDatabase::Japanese))
                << families->item(row)->text().toStdString();
        }
        EXPECT_TRUE(dialog->findChildren<QCheckBox*>().isEmpty()) << "no effects";
        // The keyboard from the first moment: the family list, then on to the sizes, one larger, and OK. The
        // window manager activates the dialog over its owner; offscreen has none.
        QApplication::setActiveWindow(dialog);
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        EXPECT_EQ(QApplication::focusWidget(), families);
        key(Qt::Key_Tab);
        key(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), control(dialog, FontChooser::SizeId));
        key(Qt::Key_Down);
        // Read before Return closes the dialog and its lists with it.
        chosenFamily = current(dialog, FontChooser::FamilyId);
        key(Qt::Key_Return);
    });
    trigger(MainFrame::ChooseFont);
    const QFont after = panelFont();
    // Compared through QFontInfo again, since the family a font asks for and the one it is drawn
    // in may differ.
    EXPECT_EQ(QFontInfo(after).family(), chosenFamily);
    EXPECT_EQ(after.bold(), before.bold());
    EXPECT_FALSE(after.italic());
    EXPECT_FALSE(after.underline());
    EXPECT_FALSE(after.strikeOut());
    // The one step down in the size list must have reached the panel as a larger size.
    EXPECT_GT(QFontInfo(after).pointSizeF(), real.pointSizeF());
    EXPECT_EQ(frame->answerPanel().textFont(), after);
}

// Records what the help hands to the desktop, in place of a browser.
class RecordingOpener : public UrlOpener {
public:
    // Takes its place as the opener for as long as it lives, so it must be made before a link is
    // clicked.
    RecordingOpener() { install(this); }
    ~RecordingOpener() override { install(nullptr); }
    std::vector<std::string> opened;

protected:
    bool openWebUrl(const std::string& url) override
    {
        opened.push_back(url);
        return true;
    }
};

// Clicks with the mouse on the place where the text is drawn, so the browser's own link handling
// is what runs.
void clickLink(QTextBrowser& browser, const QString& text)
{
    const QTextCursor found = browser.document()->find(text);
    ASSERT_FALSE(found.isNull()) << text.toStdString();
    QTextCursor inside = found;
    // One character into the word, so that the point clicked lies within the link and not at its
    // edge.
    inside.setPosition(found.selectionStart() + 1);
    browser.setTextCursor(inside);
    browser.ensureCursorVisible();
    // cursorRect is in viewport coordinates and changes with scrolling, so it is asked for only
    // after the cursor has been brought into view.
    QTest::mouseClick(browser.viewport(), Qt::LeftButton, Qt::NoModifier, browser.cursorRect(inside).center());
}

TEST_F(DesktopTest, HelpOpensInItsOwnWindowWithInnerLinksFollowedThereAndWebLinksHandedOn)
{
    {
        // The stream lives in a block of its own, so the page is written out and closed before the
        // help window reads it.
        std::ofstream help(dir.path() + "/sumire.html");
        help << "<html><body><h1>ヘルプ</h1><p><a href=\"#keys\">キー</a> <a href=\"https://example.com/x\">外部</a>"
             << "</p>" << std::string(60, '\n') << "<p>" << std::string(4000, '.') << "</p>"
             << "<h2 id=\"keys\">キーボード</h2></body></html>";
    }
    RecordingOpener opener;
    trigger(MainFrame::ShowHelp);
    auto* help = frame->findChild<HelpWindow*>();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_FALSE(help->isModal());
    EXPECT_TRUE(help->browser().toPlainText().contains(QStringLiteral("ヘルプ")));

    clickLink(help->browser(), QStringLiteral("外部"));
    EXPECT_EQ(opener.opened, std::vector<std::string>{"https://example.com/x"});
    clickLink(help->browser(), QStringLiteral("キー"));
    EXPECT_EQ(help->browser().source().fragment(), QStringLiteral("keys"));
    // Still the one web address: the inner link was followed in the browser and not handed on.
    EXPECT_EQ(opener.opened.size(), 1u);

    // Esc closes it; asked again, the one window comes back.
    QApplication::setActiveWindow(help);
    ASSERT_TRUE(QTest::qWaitForWindowActive(help));
    QTest::keyClick(&help->browser(), Qt::Key_Escape);
    EXPECT_FALSE(help->isVisible());
    trigger(MainFrame::ShowHelp);
    // The pointer from before still serves, because Esc hid the window and did not destroy it; a
    // second window would make the count 2.
    EXPECT_EQ(frame->findChildren<HelpWindow*>().size(), 1);
    EXPECT_TRUE(help->isVisible());
    EXPECT_TRUE(MessageBox::history().empty());
}

// The fixture's folder holds no sumire.html, so the command must end without making a window.
TEST_F(DesktopTest, WithoutAHelpFileNothingIsShownOrSaid)
{
    trigger(MainFrame::ShowHelp);
    EXPECT_EQ(frame->findChild<HelpWindow*>(), nullptr);
    EXPECT_TRUE(MessageBox::history().empty());
}

} // namespace
} // namespace sumire::test
