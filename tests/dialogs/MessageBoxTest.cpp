// The message box wrapper as the user sees it, out of test mode.
#include "platform/qt/MessageBox.h"
#include "windowsupport/Controls.h"

#include <QScrollBar>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace sumire::test {
namespace {

// Opens a real warning with a list of 21 rows and, from a callback that runs while the box is up,
// notes whether the list is visible, overflows its view and holds the joined rows.
TEST(MessageBoxTest, AWarningWithAListShowsTheListOpenAndScrollable)
{
    QStringList rows;
    for (int i = 1; i <= 21; ++i) {
        rows << QStringLiteral("%1行目: 区切りがありません。").arg(i);
    }
    // These stay false if the callback never runs, so a box that does not open fails the test.
    bool open = false;
    bool scrolls = false;
    QString listed;
    onNextModal([&](QWidget* box) {
        const auto* list = box->findChild<QTextEdit*>();
        open = list != nullptr && list->isVisible();
        scrolls = list != nullptr && list->verticalScrollBar()->maximum() > 0;
        listed = list != nullptr ? list->toPlainText() : QString();
        static_cast<QMessageBox*>(box)->done(QMessageBox::Ok);
    });
    // Test mode is off just around this call, because the box must really open to be inspected.
    MessageBox::setTestMode(false);
    MessageBox::warning(nullptr, QStringLiteral("取り込めない行が 21 行あります。"), rows.join(QLatin1Char('\n')));
    MessageBox::setTestMode(true);
    EXPECT_TRUE(open);
    EXPECT_TRUE(scrolls);
    EXPECT_EQ(listed, rows.join(QLatin1Char('\n')));
}

} // namespace
} // namespace sumire::test
