// Every dialog by keyboard alone: from the control that has the focus when the dialog opens, Tab goes round
// every enabled control, each once (a group of radio buttons once, at its checked button, whichever it is),
// stops nowhere else, and comes back.
#include "book/EditBook.h"
#include "dialogs/AboutDialog.h"
#include "dialogs/ConditionDialog.h"
#include "dialogs/ManageDialog.h"
#include "dialogs/NewEntryDialog.h"
#include "dialogs/PasswordDialog.h"
#include "dialogs/PasswordPage.h"
#include "dialogs/RangeDialog.h"
#include "dialogs/SearchDialog.h"
#include "dialogs/SettingsSheet.h"
#include "library/Preferences.h"
#include "library/Settings.h"
#include "platform/qt/FontChooser.h"
#include "platform/qt/MessageBox.h"
#include "windowsupport/Controls.h"
#include "windowsupport/LibraryFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace sumire::test {
namespace {

// A group of radio buttons is one stop, at its checked button, whatever focus policy Qt has left on each.
bool isTabStop(const QWidget* widget)
{
    if (const auto* radio = qobject_cast<const QRadioButton*>(widget); radio != nullptr && radio->autoExclusive()) {
        return radio->isChecked();
    }
    return (widget->focusPolicy() & Qt::TabFocus) != 0;
}

// The controls a Tab may stop at: enabled, shown, taking the focus by Tab, and not standing in for another.
QList<QWidget*> tabStops(const QWidget* dialog)
{
    QList<QWidget*> stops;
    for (QWidget* widget : dialog->findChildren<QWidget*>()) {
        if (widget->isEnabled() && widget->isVisible() && isTabStop(widget) && widget->focusProxy() == nullptr &&
            widget->window() == dialog) {
            stops << widget;
        }
    }
    return stops;
}

std::string names(const QList<QWidget*>& widgets)
{
    std::string text;
    for (const QWidget* widget : widgets) {
        text += std::string(widget->metaObject()->className()) + "(" + widget->objectName().toStdString() + ") ";
    }
    return text;
}

// Opens `dialog` modally and walks it by Tab from its first focus until the focus is back there.
void expectTabGoesRound(QDialog& dialog)
{
    SCOPED_TRACE(dialog.metaObject()->className());
    onNextModal([&](QWidget*) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        QWidget* first = QApplication::focusWidget();
        ASSERT_NE(first, nullptr) << "nothing has the focus";
        const QList<QWidget*> expected = tabStops(&dialog);
        QList<QWidget*> walked{first};
        for (int step = 0; step <= expected.size(); ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            if (QApplication::focusWidget() == first) {
                break;
            }
            walked << QApplication::focusWidget();
        }
        EXPECT_EQ(QApplication::focusWidget(), first) << "Tab did not come back: " << names(walked);
        for (QWidget* stop : expected) {
            EXPECT_EQ(walked.count(stop), 1) << names({stop}) << " in " << names(walked);
        }
        for (QWidget* stop : walked) {
            EXPECT_TRUE(expected.contains(stop)) << names({stop}) << " is no stop of " << names(expected);
        }
        dialog.done(QDialog::Rejected);
    });
    dialog.exec();
}

class KeyboardTest : public ::testing::Test, protected LibraryFixture {
protected:
    KeyboardTest() { MessageBox::clearHistory(); }
    Settings settings;
};

TEST_F(KeyboardTest, TabGoesRoundEveryEnabledControlOfEveryDialog)
{
    ConditionDialog condition(ConditionKind::RightRate, 50, true, nullptr);
    expectTabGoesRound(condition);
    RangeDialog range(0, 9, true, 10, nullptr);
    expectTabGoesRound(range);
    NewEntryDialog entry(library, data, true, nullptr);
    expectTabGoesRound(entry);
    NewEntryDialog group(library, data, false, nullptr);
    expectTabGoesRound(group);
    PasswordDialog password(settings, nullptr);
    expectTabGoesRound(password);
    Preferences preferences{std::string()};
    SettingsSheet sheet(settings, preferences, nullptr);
    expectTabGoesRound(sheet);
    AboutDialog about(nullptr);
    expectTabGoesRound(about);
    FontChooser font(QFont(), nullptr);
    expectTabGoesRound(font);
    EditBook book{NoticeSink::unheard()};
    book.open(makeBook("本", 2));
    ManageDialog manage(book, nullptr);
    expectTabGoesRound(manage);
}

// Enter presses the button that has the focus: on キャンセル it cancels, and never presses the default button.
TEST_F(KeyboardTest, EnterOnCancelCancels)
{
    ConditionDialog condition(ConditionKind::All, 0, true, nullptr);
    NewEntryDialog entry(library, data, true, nullptr);
    PasswordDialog password(settings, nullptr);
    const std::pair<QDialog*, int> dialogs[] = {{&condition, ConditionDialog::CancelId},
                                                {&entry, NewEntryDialog::CancelId},
                                                {&password, PasswordDialog::CancelId}};
    for (const auto& [dialog, cancelId] : dialogs) {
        SCOPED_TRACE(dialog->metaObject()->className());
        QWidget* cancel = control(dialog, cancelId);
        onNextModal([&](QWidget*) {
            ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
            // A name, so that 作成 could be pressed.
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("new"));
            for (int step = 0; step < 10 && QApplication::focusWidget() != cancel; ++step) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            }
            ASSERT_EQ(QApplication::focusWidget(), cancel);
            QTest::keyClick(cancel, Qt::Key_Return);
            // A dialog that stays open after a default button's refusal is ended apart from both answers.
            if (dialog->isVisible()) {
                dialog->done(42);
            }
        });
        EXPECT_EQ(dialog->exec(), QDialog::Rejected);
    }
    EXPECT_TRUE(std::filesystem::is_empty(data));
}

// The settings open with the focus in the first password field, where typing goes at once.
TEST_F(KeyboardTest, TheSettingsOpenInTheFirstPasswordField)
{
    Preferences preferences{std::string()};
    SettingsSheet sheet(settings, preferences, nullptr);
    onNextModal([&](QWidget*) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("pass"));
        sheet.reject();
    });
    sheet.exec();
    EXPECT_EQ(control<QLineEdit>(&sheet, PasswordPage::FirstEntryId)->text(), QStringLiteral("pass"));
}

} // namespace
} // namespace sumire::test
