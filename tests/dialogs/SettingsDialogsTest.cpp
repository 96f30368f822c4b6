// The settings sheet, the password dialog and the about box, shown offscreen and driven by their control ids.
#include "dialogs/AboutDialog.h"
#include "dialogs/DirectionPage.h"
#include "dialogs/PasswordDialog.h"
#include "dialogs/PasswordPage.h"
#include "dialogs/QtPrinting.h"
#include "dialogs/ReviewPage.h"
#include "dialogs/SettingsSheet.h"
#include "dialogs/SoundPage.h"
#include "library/Preferences.h"
#include "library/Settings.h"
#include "platform/qt/Cp932Text.h"
#include "platform/qt/FileDialog.h"
#include "platform/qt/MessageBox.h"
#include "support/TempDir.h"
#include "windowsupport/Controls.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace sumire;
using namespace sumire::test;

namespace {

// The three cue path entries have consecutive ids, one for each row of the sound page. The browse
// button of the same row is SoundPage::FirstBrowseId plus 0, 1 or 2 in the same order, so 1059
// goes with FirstBrowseId + 1.
constexpr int kAnswerCheckPath = 1058;
constexpr int kRightPath = 1059;
constexpr int kWrongPath = 1060;

// Each test gets its own fixture object, so settings, folder and preferences start fresh. The
// recorded messages and the file dialog's hooks are static and outlive a test, which is why SetUp
// resets them.
class SettingsDialogsTest : public testing::Test {
protected:
    void SetUp() override
    {
        MessageBox::clearHistory();
        FileDialog::resetTestHooks();
        // Two of the three cues get a path and CueSound::Wrong stays empty, so the tests can tell
        // an empty entry that is left alone from a filled one.
        m_settings.setCueSoundPath(CueSound::AnswerCheck, "/sounds/check.wav");
        m_settings.setCueSoundPath(CueSound::Right, "/sounds/right.wav");
    }

    // Gives an empty current password, so it works only while none is set. A test that needs a
    // second password must first replace m_settings.
    void setPassword(const QString& password)
    {
        const std::string bytes = Cp932Text::encode(password);
        ASSERT_EQ(m_settings.changePassword("", bytes, bytes), PasswordChange::Changed);
    }

    // Compares in cp932 bytes, the encoding setPassword stores. An empty `password` matches when
    // none is set.
    bool passwordIs(const QString& password) const { return m_settings.checkPassword(Cp932Text::encode(password)); }

    Settings m_settings;
    TempDir m_folder;
    // Must stay declared below m_folder, whose path its initializer uses. Tests open a second
    // Preferences on the same path to see what really reached the disk.
    Preferences m_preferences{m_folder.file(Preferences::kFileName)};
};

QLineEdit* edit(const QWidget* dialog, int id)
{
    return control<QLineEdit>(dialog, id);
}

// Shows `sheet` as the active window, where the focus is what a user sees.
void showActive(QWidget* sheet)
{
    // The order matters: only a shown window can become active, and activation arrives through the
    // event loop, so it has to be waited for. Until then QApplication::focusWidget() would not
    // report the entry in this sheet.
    sheet->show();
    QApplication::setActiveWindow(sheet);
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
}

// Switches pages with a real click on the tab, counted from 0: password, sound, direction, review.
// The sheet must be shown first, so that the tab bar is laid out and tabRect gives a place to
// click.
void showPage(const QWidget* sheet, int page)
{
    QTabBar* tabs = sheet->findChild<QTabWidget*>()->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(page).center());
}

void showSoundPage(const QWidget* sheet)
{
    showPage(sheet, 1);
}

} // namespace

TEST_F(SettingsDialogsTest, OkWithoutTouchingAnythingChangesAndShowsNothing)
{
    // With a password set, three empty password entries could be taken for a wrong current
    // password. The test holds OK to reading them as no change: no message, and "key" still valid.
    setPassword(QStringLiteral("key"));
    SettingsSheet sheet(m_settings, m_preferences, nullptr);
    sheet.show();
    EXPECT_EQ(sheet.findChild<QTabWidget*>()->tabText(0), QStringLiteral("パスワード"));
    EXPECT_EQ(sheet.findChild<QTabWidget*>()->tabText(1), QStringLiteral("サウンド"));
    showSoundPage(&sheet);
    EXPECT_EQ(edit(&sheet, kAnswerCheckPath)->text(), QStringLiteral("/sounds/check.wav"));
    EXPECT_EQ(edit(&sheet, kWrongPath)->text(), QString());
    click(control(&sheet, SettingsSheet::OkId));
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_TRUE(MessageBox::history().empty());
    EXPECT_TRUE(passwordIs(QStringLiteral("key")));
    EXPECT_EQ(m_settings.cueSoundPath(CueSound::AnswerCheck), "/sounds/check.wav");
    EXPECT_EQ(m_settings.cueSoundPath(CueSound::Wrong), "");
}

// Runs one sheet per row of the table: a wrong current password, a confirmation that differs only
// in case, a change, and an empty new password, which removes the old one. A refusal keeps the
// sheet open with the focus on the entry to mend, and a success closes it.
TEST_F(SettingsDialogsTest, EachPasswordChangeShowsItsMessageWithItsIcon)
{
    constexpr int kNone = 0;
    const struct {
        QString current;
        QString next;
        QString confirmation;
        const char* message;
        MessageBox::Icon icon;
        QString passwordAfter;
        // The entry in the focus of the sheet that stays open, or kNone when it closes.
        int focused;
    } cases[] = {
        {QStringLiteral("wrong"), QStringLiteral("new"), QStringLiteral("new"),
         "パスワードが違います。\nパスワードの変更は行われません。", QMessageBox::Warning, QStringLiteral("鍵key"),
         PasswordPage::FirstEntryId},
        {QStringLiteral("鍵key"), QStringLiteral("new"), QStringLiteral("neW"),
         "新しいパスワードが確認用と一致しません。\nパスワードの変更はキャンセルされます。", QMessageBox::Warning,
         QStringLiteral("鍵key"), PasswordPage::FirstEntryId + 2},
        {QStringLiteral("鍵key"), QStringLiteral("新しい"), QStringLiteral("新しい"), "パスワードを変更しました",
         QMessageBox::Information, QStringLiteral("新しい"), kNone},
        {QStringLiteral("鍵key"), QString(), QString(), "パスワードを変更しました", QMessageBox::Information, QString(),
         kNone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Fresh settings for each row, because the row before may have changed the password and
        // setPassword needs none to be set. The history is cleared as well, so that exactly one
        // message can be expected below.
        m_settings = Settings();
        setPassword(QStringLiteral("鍵key"));
        MessageBox::clearHistory();
        SettingsSheet sheet(m_settings, m_preferences, nullptr);
        showActive(&sheet);
        type(edit(&sheet, PasswordPage::FirstEntryId), c.current);
        type(edit(&sheet, PasswordPage::FirstEntryId + 1), c.next);
        type(edit(&sheet, PasswordPage::FirstEntryId + 2), c.confirmation);
        EXPECT_EQ(edit(&sheet, PasswordPage::FirstEntryId)->echoMode(), QLineEdit::Password);
        click(control(&sheet, SettingsSheet::OkId));
        // The sheet stays visible just for the rows that name an entry to focus, so `focused` also
        // tells whether the change was refused.
        EXPECT_EQ(sheet.isVisible(), c.focused != kNone);
        ASSERT_EQ(MessageBox::history().size(), 1u);
        EXPECT_EQ(MessageBox::history().back().text, QString::fromUtf8(c.message));
        EXPECT_EQ(MessageBox::history().back().icon, c.icon);
        EXPECT_TRUE(passwordIs(c.passwordAfter));
        if (c.focused != kNone) {
            EXPECT_EQ(QApplication::focusWidget(), edit(&sheet, c.focused));
            // A refusal must not cost the user what was typed: all three entries keep their text,
            // the wrong one included.
            EXPECT_EQ(edit(&sheet, PasswordPage::FirstEntryId)->text(), c.current);
            EXPECT_EQ(edit(&sheet, PasswordPage::FirstEntryId + 1)->text(), c.next);
            EXPECT_EQ(edit(&sheet, PasswordPage::FirstEntryId + 2)->text(), c.confirmation);
        }
    }
}

TEST_F(SettingsDialogsTest, SpeechIsOnByDefaultAndItsChoiceIsKeptInOurOwnFileOnOkOnly)
{
    // Cancel has to come first. The second round checks the defaults again, which shows that the
    // cancelled round left m_preferences alone; with OK first those checks would meet the saved
    // values.
    for (const int button : {SettingsSheet::CancelId, SettingsSheet::OkId}) {
        SettingsSheet sheet(m_settings, m_preferences, nullptr);
        showActive(&sheet);
        showSoundPage(&sheet);
        auto* speech = control<QAbstractButton>(&sheet, SoundPage::SpeechId);
        auto* speed = control<QSpinBox>(&sheet, SoundPage::SpeechSpeedId);
        EXPECT_TRUE(speech->isChecked());
        EXPECT_EQ(speed->value(), Speaker::kNormalSpeed);
        // Selecting the old value makes the typed digits replace it instead of joining it.
        speed->selectAll();
        type(speed, QStringLiteral("70"));
        // Switching speech off disables the speed entry, yet the 70 typed before is still saved on
        // OK, as the check of the file at the end shows.
        click(speech);
        EXPECT_FALSE(speed->isEnabled());
        click(control(&sheet, button));
    }
    EXPECT_FALSE(m_preferences.speaks());
    // A second object reads the file from disk, so the check does not rest on what m_preferences
    // holds in memory. It needs load() before its values count.
    Preferences saved(m_folder.file(Preferences::kFileName));
    saved.load();
    EXPECT_FALSE(saved.speaks());
    EXPECT_EQ(saved.speechSpeed(), 70);
}

TEST_F(SettingsDialogsTest, TheDirectionChosenIsKeptInOurOwnFileOnOkOnly)
{
    // 2 is the button that discards and 1 the one that keeps. The second round finds Forward
    // checked again only because the first kept nothing.
    for (const int button : {2, 1}) {
        SettingsSheet sheet(m_settings, m_preferences, nullptr);
        sheet.show();
        showPage(&sheet, 2);
        EXPECT_TRUE(control<QAbstractButton>(&sheet, DirectionPage::ForwardId)->isChecked());
        click(control(&sheet, DirectionPage::ReverseId));
        click(control(&sheet, button));
    }
    EXPECT_EQ(m_preferences.direction(), QuizDirection::Reverse);
    Preferences saved(m_folder.file(Preferences::kFileName));
    saved.load();
    EXPECT_EQ(saved.direction(), QuizDirection::Reverse);
    // The preferences file is the only one in the folder, so pressing OK wrote nothing else there.
    EXPECT_EQ(filesIn(m_folder.path()), std::vector<std::string>{Preferences::kFileName});

    // A new sheet starts from the kept direction, and switching back to Forward without OK leaves
    // Reverse in place.
    SettingsSheet again(m_settings, m_preferences, nullptr);
    again.show();
    showPage(&again, SettingsSheet::CancelId);
    EXPECT_TRUE(control<QAbstractButton>(&again, DirectionPage::ReverseId)->isChecked());
    click(control(&again, DirectionPage::ForwardId));
    click(control(&again, SettingsSheet::CancelId));
    EXPECT_EQ(m_preferences.direction(), QuizDirection::Reverse);
}

// Typed as a learner types: the entry holds within its range, and only OK keeps it in SUMIRE.INI.
TEST_F(SettingsDialogsTest, TheReviewSettingsAreKeptInOurOwnFileWithinTheirRanges)
{
    for (const int button : {SettingsSheet::CancelId, SettingsSheet::OkId}) {
        SettingsSheet sheet(m_settings, m_preferences, nullptr);
        showActive(&sheet);
        showPage(&sheet, 3);
        auto* retention = control<QSpinBox>(&sheet, ReviewPage::RetentionId);
        auto* newPerDay = control<QSpinBox>(&sheet, ReviewPage::NewPerDayId);
        // Stops here if page 3 is not the review page, before keys go to a hidden entry.
        ASSERT_TRUE(retention->isVisible());
        EXPECT_EQ(retention->value(), 90);
        EXPECT_EQ(newPerDay->value(), 20);
        retention->setFocus();
        retention->selectAll();
        // The entry must let a value below its minimum of 70 pass while it is being typed: the "8"
        // on the way to 85 is such a value.
        QTest::keyClicks(retention, "85");
        newPerDay->setFocus();
        newPerDay->selectAll();
        QTest::keyClicks(newPerDay, "5");
        EXPECT_EQ(retention->value(), 85);
        click(control(&sheet, button));
        // reviewChanged() reports what was accepted, not what was edited: both rounds type the
        // same numbers, but only the one closed with OK counts as a change.
        EXPECT_EQ(sheet.reviewChanged(), button == SettingsSheet::OkId);
    }
    Preferences saved(m_folder.file(Preferences::kFileName));
    saved.load();
    EXPECT_EQ(saved.retention(), 85);
    EXPECT_EQ(saved.newPerDay(), 5);

    SettingsSheet again(m_settings, m_preferences, nullptr);
    showActive(&again);
    showPage(&again, 3);
    auto* retention = control<QSpinBox>(&again, ReviewPage::RetentionId);
    EXPECT_EQ(retention->value(), 85);
    // setValue clamps to the range instead of refusing: 99 becomes 97 and 60 becomes 70. The 70 is
    // then what OK stores.
    retention->setValue(99);
    EXPECT_EQ(retention->value(), 97) << "at most 97 %";
    retention->setValue(60);
    EXPECT_EQ(retention->value(), 70) << "at least 70 %";
    click(control(&again, SettingsSheet::OkId));
    EXPECT_EQ(m_preferences.retention(), 70);
}

// Both entries hold the same character, so a mismatch cannot be the reason for the refusal. The
// message has to contain the character itself, no password is stored, and the focus goes to the
// new password, not to the empty current one.
TEST_F(SettingsDialogsTest, APasswordCp932CannotHoldIsRefusedByName)
{
    SettingsSheet sheet(m_settings, m_preferences, nullptr);
    showActive(&sheet);
    type(edit(&sheet, PasswordPage::FirstEntryId + 1), QStringLiteral("한"));
    type(edit(&sheet, PasswordPage::FirstEntryId + 2), QStringLiteral("한"));
    click(control(&sheet, SettingsSheet::OkId));
    ASSERT_EQ(MessageBox::history().size(), 1u);
    EXPECT_TRUE(MessageBox::history().back().text.contains(QStringLiteral("한")));
    EXPECT_EQ(MessageBox::history().back().icon, QMessageBox::Warning);
    EXPECT_FALSE(m_settings.hasPassword());
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), edit(&sheet, PasswordPage::FirstEntryId + 1));
}

// OK is all or nothing across the pages: while the password is refused, the cue paths edited on
// the other page are not stored either. Once the current password is corrected, one Enter stores
// both.
TEST_F(SettingsDialogsTest, ARefusedPasswordKeepsTheSheetAndTheCuePathsUntilItIsMended)
{
    setPassword(QStringLiteral("key"));
    SettingsSheet sheet(m_settings, m_preferences, nullptr);
    showActive(&sheet);
    type(edit(&sheet, PasswordPage::FirstEntryId), QStringLiteral("wrong"));
    type(edit(&sheet, PasswordPage::FirstEntryId + 1), QStringLiteral("new"));
    type(edit(&sheet, PasswordPage::FirstEntryId + 2), QStringLiteral("new"));
    showSoundPage(&sheet);
    // Blanks surround this path on purpose. Trimming takes the space and tab in front and the last
    // space, then stops at the full-width space, which stays.
    retype(edit(&sheet, kRightPath), QStringLiteral(" \t/音/正解.wav　 "));
    // An entry of blanks alone trims to nothing, so this cue ends with an empty path.
    type(edit(&sheet, kWrongPath), QStringLiteral("  "));
    click(control(&sheet, SettingsSheet::OkId));
    EXPECT_TRUE(sheet.isVisible());
    ASSERT_EQ(MessageBox::history().size(), 1u);
    EXPECT_EQ(MessageBox::history().back().icon, QMessageBox::Warning);
    EXPECT_TRUE(passwordIs(QStringLiteral("key")));
    EXPECT_EQ(m_settings.cueSoundPath(CueSound::Right), "/sounds/right.wav");

    // The password page comes back with the current entry in the focus: the user retypes it and presses Enter.
    EXPECT_EQ(sheet.findChild<QTabWidget*>()->currentIndex(), 0);
    QWidget* focused = QApplication::focusWidget();
    ASSERT_EQ(focused, edit(&sheet, PasswordPage::FirstEntryId));
    // Ctrl+A selects the refused text, so the typed password replaces it as it would for a user.
    QTest::keyClick(focused, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(focused, QStringLiteral("key"));
    // Enter in a password entry works as OK, with no click on the button.
    QTest::keyClick(focused, Qt::Key_Return);
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_TRUE(passwordIs(QStringLiteral("new")));
    // Only single-byte blanks are trimmed: the full-width space is part of the name.
    EXPECT_EQ(m_settings.cueSoundPath(CueSound::Right), "/音/正解.wav　");
    EXPECT_EQ(m_settings.cueSoundPath(CueSound::Wrong), "");
    EXPECT_EQ(m_settings.cueSoundPath(CueSound::AnswerCheck), "/sounds/check.wav");
}

// Browse writes to the entry only. The file chosen for the second row shows up in that row alone,
// and the settings take it when the sheet closes with OK.
TEST_F(SettingsDialogsTest, BrowseFillsTheEntryOfItsRowAndOnlyOkStoresIt)
{
    for (const bool confirm : {false, true}) {
        SCOPED_TRACE(confirm ? "OK" : "Cancel");
        // Each round starts from the same stored path, so the result does not depend on the round
        // before.
        m_settings.setCueSoundPath(CueSound::Right, "/sounds/right.wav");
        SettingsSheet sheet(m_settings, m_preferences, nullptr);
        sheet.show();
        showSoundPage(&sheet);
        FileDialog::setNextFileName(QStringLiteral("/chosen/正解.WAV"));
        click(control(&sheet, SoundPage::FirstBrowseId + 1));
        EXPECT_EQ(FileDialog::lastTitle(), QStringLiteral("音声ファイル設定"));
        EXPECT_EQ(FileDialog::lastFilter(), QStringLiteral("音声ファイル|*.WAV|全てのファイル(*.*)|*.*||"));
        EXPECT_EQ(edit(&sheet, kRightPath)->text(), QStringLiteral("/chosen/正解.WAV"));
        EXPECT_EQ(edit(&sheet, kAnswerCheckPath)->text(), QStringLiteral("/sounds/check.wav"));
        // Cancelling the file dialog leaves the entry as it was.
        FileDialog::setNextFileName(QString());
        click(control(&sheet, SoundPage::FirstBrowseId));
        EXPECT_EQ(edit(&sheet, kAnswerCheckPath)->text(), QStringLiteral("/sounds/check.wav"));
        click(control(&sheet, confirm ? 1 : 2));
        EXPECT_EQ(m_settings.cueSoundPath(CueSound::Right), confirm ? "/chosen/正解.WAV" : "/sounds/right.wav");
    }
}

TEST_F(SettingsDialogsTest, EntriesKeepWithinWhatTheSettingsFileHolds)
{
    SettingsSheet sheet(m_settings, m_preferences, nullptr);
    sheet.show();
    // A password counts in cp932 bytes: 125 kanji are 250 bytes.
    const QString longestPassword(125, QChar(0x9375));
    // The character is two bytes in cp932, so 125 of them fill the 250 bytes and the "k" would be
    // byte 251. It is dropped while typing, without a message.
    type(edit(&sheet, PasswordPage::FirstEntryId + 1), longestPassword + QStringLiteral("k"));
    EXPECT_EQ(edit(&sheet, PasswordPage::FirstEntryId + 1)->text(), longestPassword);
    // Emptied again so that OK below sees no password change; a new password without its
    // confirmation would keep the sheet open and the path unsaved.
    retype(edit(&sheet, PasswordPage::FirstEntryId + 1), QString());

    showSoundPage(&sheet);
    // 250 bytes are typed; the next character, or a chosen file with a longer path, is refused.
    const QString longest = QStringLiteral("/") + QString(83, QChar(0x97F3)); // 1 + 83 × 3 bytes
    // Paths count in UTF-8, where this character takes three bytes: 1 + 83 × 3 = 250. The "x"
    // would make 251 and is dropped.
    retype(edit(&sheet, kWrongPath), longest + QStringLiteral("x"));
    EXPECT_EQ(edit(&sheet, kWrongPath)->text(), longest);
    FileDialog::setNextFileName(longest + QStringLiteral("x"));
    // A chosen path cannot be cut like typed text, since it would name another file. It is refused
    // as a whole with a warning, and the entry keeps what it had.
    click(control(&sheet, SoundPage::FirstBrowseId + 2));
    ASSERT_EQ(MessageBox::history().size(), 1u);
    EXPECT_EQ(MessageBox::history().back().icon, QMessageBox::Warning);
    EXPECT_EQ(edit(&sheet, kWrongPath)->text(), longest);
    click(control(&sheet, SettingsSheet::OkId));
    // size() of the stored string counts bytes, not characters: 250 here for 84 characters.
    EXPECT_EQ(m_settings.cueSoundPath(CueSound::Wrong).size(), 250u);
}

// A path of 255 bytes is over the 250 that can be typed, but it must load whole and accept a
// deletion even though the 254 bytes left are still over the limit.
TEST_F(SettingsDialogsTest, AStoredPathLongerThanTheEntryTakesCanStillBeShortened)
{
    // The settings file holds up to 255 bytes.
    m_settings.setCueSoundPath(CueSound::Right, "/" + std::string(254, 'a'));
    SettingsSheet sheet(m_settings, m_preferences, nullptr);
    sheet.show();
    showSoundPage(&sheet);
    QLineEdit* entry = edit(&sheet, kRightPath);
    entry->setFocus();
    // Moves the cursor to the end without selecting, so Backspace removes one character and not
    // the whole path.
    entry->end(false);
    QTest::keyClick(entry, Qt::Key_Backspace);
    EXPECT_EQ(entry->text().size(), 254);
    click(control(&sheet, SettingsSheet::OkId));
    EXPECT_EQ(m_settings.cueSoundPath(CueSound::Right), "/" + std::string(253, 'a'));
}

// These bytes would not come back the same from a QString, so OK must leave a path alone when its
// entry was not edited, instead of writing the shown text back.
TEST_F(SettingsDialogsTest, StoredPathsTheSheetCannotShowSurviveItUnchanged)
{
    // A path from an older settings file, in bytes that are not UTF-8.
    const std::string foreign = "/sounds/\x90\xb3\x89\xf0.wav";
    m_settings.setCueSoundPath(CueSound::Wrong, foreign);
    // Runs with and without opening the sound page, because merely showing the entry must not
    // count as an edit.
    for (const bool visitSounds : {false, true}) {
        SettingsSheet sheet(m_settings, m_preferences, nullptr);
        sheet.show();
        if (visitSounds) {
            showSoundPage(&sheet);
        }
        click(control(&sheet, SettingsSheet::OkId));
        EXPECT_EQ(m_settings.cueSoundPath(CueSound::Wrong), foreign);
    }
}

TEST_F(SettingsDialogsTest, PasswordDialogAcceptsOnlyTheRightPasswordAndEmptiesAWrongEntry)
{
    setPassword(QStringLiteral("鍵key"));
    PasswordDialog dialog(m_settings, nullptr);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    // Empty, different in case, and not writable in cp932: each is refused with one warning and an
    // emptied, focused entry. The last one must stay last, as the check after the loop reads its
    // message.
    for (const QString& wrong : {QString(), QStringLiteral("鍵KEY"), QStringLiteral("한")}) {
        MessageBox::clearHistory();
        type(edit(&dialog, PasswordDialog::PasswordId), wrong);
        click(control(&dialog, PasswordDialog::OkId));
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(edit(&dialog, PasswordDialog::PasswordId)->text().isEmpty());
        EXPECT_EQ(QApplication::focusWidget(), edit(&dialog, PasswordDialog::PasswordId));
        ASSERT_EQ(MessageBox::history().size(), 1u);
        EXPECT_EQ(MessageBox::history().back().icon, QMessageBox::Warning);
    }
    EXPECT_EQ(MessageBox::history().back().text.contains(QStringLiteral("한")), true);
    type(edit(&dialog, PasswordDialog::PasswordId), QStringLiteral("鍵key"));
    // Enter in the entry confirms like OK. The refusals before it have not locked the dialog.
    QTest::keyClick(edit(&dialog, PasswordDialog::PasswordId), Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// Without a password the empty entry is the right answer and any text is wrong. The refused "x" is
// cleared from the entry, so the second click on OK passes with nothing typed.
TEST_F(SettingsDialogsTest, PasswordDialogWithNoPasswordSetPassesTheEmptyEntryAndCancels)
{
    PasswordDialog dialog(m_settings, nullptr);
    dialog.show();
    type(edit(&dialog, PasswordDialog::PasswordId), QStringLiteral("x"));
    click(control(&dialog, PasswordDialog::OkId));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(MessageBox::history().back().text, QStringLiteral("パスワードが違います。"));
    click(control(&dialog, PasswordDialog::OkId));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    PasswordDialog cancelled(m_settings, nullptr);
    cancelled.show();
    // Escape closes the dialog as rejected, so a caller can tell it from an accepted empty entry.
    QTest::keyClick(&cancelled, Qt::Key_Escape);
    EXPECT_EQ(cancelled.result(), QDialog::Rejected);
}

TEST_F(SettingsDialogsTest, AboutBoxNamesTheProgramAndClosesWithOk)
{
    AboutDialog about(nullptr);
    about.show();
    QStringList texts;
    for (const QLabel* label : about.findChildren<QLabel*>()) {
        texts << label->text();
    }
    const QString all = texts.join('\n');
    EXPECT_TRUE(all.contains(QStringLiteral("すみれ舎")));
    EXPECT_TRUE(all.contains(QStringLiteral("1.0")));
    EXPECT_TRUE(all.contains(QStringLiteral("Copyright")));
    click(control(&about, AboutDialog::OkId));
    EXPECT_EQ(about.result(), QDialog::Accepted);
}
