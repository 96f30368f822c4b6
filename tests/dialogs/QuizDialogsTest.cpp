// The quiz condition and range dialogs, shown offscreen and driven by their control ids.
#include "dialogs/ConditionDialog.h"
#include "dialogs/QtPrinting.h"
#include "dialogs/RangeDialog.h"
#include "platform/qt/MessageBox.h"
#include "windowsupport/Controls.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace sumire;
using namespace sumire::test;

namespace {

// Checks what the two quiz dialogs show, accept and hand back when a user clicks and types. A test
// builds a dialog on the stack with its starting values and calls show() rather than exec(), so
// the test body keeps control and can act between checks. It then finds controls by id, changes
// them, presses the deciding or cancelling button, and reads the answer from the dialog's own
// getters, which still work after it has closed. Refused input is seen through the message box
// history, static state shared by all tests, which is why the fixture empties it first.
class QuizDialogsTest : public testing::Test {
protected:
    // The history outlives a single test, so without this a count of exactly one warning could
    // include one left by an earlier test.
    void SetUp() override { MessageBox::clearHistory(); }
};

// The dialog may be const while the edit returned is not, so one helper serves both for reading
// text and for typing.
QLineEdit* edit(const QWidget* dialog, int id)
{
    return control<QLineEdit>(dialog, id);
}

// The enabled state of the threshold, unit and comparison of the row for `kind`.
std::array<bool, 3> rowEnabled(const QWidget* dialog, int kind)
{
    // The three id blocks lie five apart, one slot for each of the five kinds: kind 2 reads 1013,
    // 1018 and 1023, kind 4 reads 1015, 1020 and 1025.
    return {control(dialog, 1011 + kind)->isEnabled(), control(dialog, 1016 + kind)->isEnabled(),
            control(dialog, 1021 + kind)->isEnabled()};
}

// Rows are compared as whole arrays, so a row that is only partly enabled equals neither constant
// and fails both ways.
constexpr std::array<bool, 3> kOn{true, true, true};
constexpr std::array<bool, 3> kOff{false, false, false};

} // namespace

// Follows one answer through: the opening state, a click on a rate, typing its threshold, then
// deciding and reading the result.
TEST_F(QuizDialogsTest, ConditionOpensOnTheStartUpConditionAndChoosingARateEnablesItsRow)
{
    ConditionDialog dialog(ConditionKind::NotYetRight, 0, true, nullptr);
    dialog.show();
    EXPECT_TRUE(control<QAbstractButton>(&dialog, ConditionDialog::FirstButtonId + 1)->isChecked());
    // Kinds 2 to 4 are the ones with a row. Until chosen, their rows are greyed out but still
    // visible.
    for (int kind = 2; kind <= 4; ++kind) {
        EXPECT_EQ(rowEnabled(&dialog, kind), kOff) << kind;
        EXPECT_TRUE(control(&dialog, 1011 + kind)->isVisible());
    }
    // The kinds without a threshold show no row.
    for (const int id :
         std::initializer_list<int>{ConditionDialog::FirstThresholdId, ConditionDialog::FirstThresholdId + 1,
                                    ConditionDialog::FirstUnitId, ConditionDialog::FirstUnitId + 1,
                                    ConditionDialog::FirstComparisonId, ConditionDialog::FirstComparisonId + 1}) {
        // These controls exist and are merely hidden, so looking them up by id still succeeds.
        EXPECT_FALSE(control(&dialog, id)->isVisible()) << id;
    }

    // Choosing the radio button is enough to enable the row; nothing has been decided yet.
    click(control(&dialog, ConditionDialog::FirstButtonId + 2));
    EXPECT_EQ(rowEnabled(&dialog, ConditionDialog::CancelId), kOn);
    EXPECT_EQ(edit(&dialog, ConditionDialog::FirstThresholdId + 2)->text(), QStringLiteral("0"));
    EXPECT_EQ(control<QLabel>(&dialog, ConditionDialog::FirstUnitId + 2)->text(), QStringLiteral("％"));
    // The comparison starts from the true given to the constructor: 以下 stands for at most, より上 for
    // its opposite.
    EXPECT_EQ(control<QComboBox>(&dialog, ConditionDialog::FirstComparisonId + 2)->currentText(),
              QStringLiteral("以下"));

    // A rate takes two digits at most.
    retype(edit(&dialog, ConditionDialog::FirstThresholdId + 2), QStringLiteral("100"));
    // The third digit is dropped as it is typed, so the threshold decided below is 10 and not 100.
    EXPECT_EQ(edit(&dialog, ConditionDialog::FirstThresholdId + 2)->text(), QStringLiteral("10"));
    click(control(&dialog, ConditionDialog::DecideId));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.kind(), ConditionKind::RightRate);
    EXPECT_EQ(dialog.threshold(), 10u);
    EXPECT_TRUE(dialog.atMost());
}

TEST_F(QuizDialogsTest, ConditionRowsKeepWhatWasTypedButOnlyTheCheckedRowCounts)
{
    // The 7 and the comparison belong to the row of the kind given, here the last one; the row
    // above it starts at 0.
    ConditionDialog dialog(ConditionKind::AskedCount, 7, false, nullptr);
    dialog.show();
    EXPECT_EQ(edit(&dialog, ConditionDialog::FirstThresholdId + 4)->text(), QStringLiteral("7"));
    EXPECT_EQ(control<QComboBox>(&dialog, ConditionDialog::FirstComparisonId + 4)->currentText(),
              QStringLiteral("より上"));
    EXPECT_EQ(edit(&dialog, ConditionDialog::FirstThresholdId + 3)->text(), QStringLiteral("0"));

    click(control(&dialog, ConditionDialog::FirstButtonId + 3));
    EXPECT_EQ(rowEnabled(&dialog, 4), kOff);
    EXPECT_EQ(rowEnabled(&dialog, 3), kOn);
    // The 5 typed here must outlast a move to the other row and back, just as the 7 there must
    // outlast being disabled.
    retype(edit(&dialog, ConditionDialog::FirstThresholdId + 3), QStringLiteral("5"));
    click(control(&dialog, ConditionDialog::FirstButtonId + 4));
    click(control(&dialog, ConditionDialog::FirstButtonId + 3));
    EXPECT_EQ(edit(&dialog, ConditionDialog::FirstThresholdId + 3)->text(), QStringLiteral("5"));
    EXPECT_EQ(edit(&dialog, ConditionDialog::FirstThresholdId + 4)->text(), QStringLiteral("7"));

    // Both rows now hold a number, 5 and 7. Deciding with the last row checked must give 7,
    // whatever was typed in the other.
    click(control(&dialog, ConditionDialog::FirstButtonId + 4));
    click(control(&dialog, ConditionDialog::DecideId));
    EXPECT_EQ(dialog.kind(), ConditionKind::AskedCount);
    EXPECT_EQ(dialog.threshold(), 7u);
    EXPECT_FALSE(dialog.atMost());
}

TEST_F(QuizDialogsTest, ConditionThresholdTakesDigitsOnlyAndReadsZeroWhenItIsNoNumber)
{
    // The text shown and the number read are separate expectations: 4294967295 is the largest
    // 32-bit value and is read as such, while one more stays visible in the edit but reads as 0.
    // In the mixed text only the ASCII 1 and 2 survive, the full-width ３ being dropped, which
    // gives 12.
    const struct {
        QString typed;
        QString shown;
        std::uint32_t threshold;
    } cases[] = {
        {QString(), QString(), 0u},
        {QStringLiteral("4294967295"), QStringLiteral("4294967295"), 4294967295u},
        {QStringLiteral("4294967296"), QStringLiteral("4294967296"), 0u},
        {QStringLiteral("1a-2 ３"), QStringLiteral("12"), 12u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // The starting threshold 3 is no case's expected value, so a result can't pass just
        // because the typing had no effect.
        ConditionDialog dialog(ConditionKind::RightCount, 3, true, nullptr);
        dialog.show();
        retype(edit(&dialog, ConditionDialog::FirstThresholdId + 3), c.typed);
        EXPECT_EQ(edit(&dialog, ConditionDialog::FirstThresholdId + 3)->text(), c.shown);
        click(control(&dialog, ConditionDialog::DecideId));
        EXPECT_EQ(dialog.threshold(), c.threshold);
    }
}

TEST_F(QuizDialogsTest, ConditionOfAnUnknownKindOpensAsNotYetRightAndCancelEndsWithoutResult)
{
    // 9 lies outside the five kinds with counts. The dialog falls back to the second button, and
    // the 4 given with it enables no row.
    ConditionDialog dialog(static_cast<ConditionKind>(9), 4, true, nullptr);
    dialog.show();
    EXPECT_TRUE(control<QAbstractButton>(&dialog, ConditionDialog::FirstButtonId + 1)->isChecked());
    for (int kind = 2; kind <= 4; ++kind) {
        EXPECT_EQ(rowEnabled(&dialog, kind), kOff) << kind;
    }
    // The arrow keys move the check as a click does.
    QApplication::setActiveWindow(&dialog);
    // Qt moves the check from the button that has the focus, and a widget gets the focus only in
    // the active window, so both steps come before the key.
    control(&dialog, ConditionDialog::FirstButtonId + 1)->setFocus();
    QTest::keyClick(control(&dialog, ConditionDialog::FirstButtonId + 1), Qt::Key_Down);
    EXPECT_TRUE(control<QAbstractButton>(&dialog, ConditionDialog::FirstButtonId + 2)->isChecked());
    EXPECT_EQ(rowEnabled(&dialog, ConditionDialog::CancelId), kOn);
    // Cancelling after the check has moved still closes the dialog, with Rejected as its result.
    click(control(&dialog, ConditionDialog::CancelId));
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
}

// 復習 stands below the five kinds of the counts and has no row: choosing it leaves every row disabled.
TEST_F(QuizDialogsTest, ConditionReviewStandsBelowTheCountsWithoutAThreshold)
{
    // Starts with 5 and the opposite comparison so that both differ from what 復習 must return, 0
    // and at most. Values left in the disabled row must not leak into the answer.
    ConditionDialog dialog(ConditionKind::RightCount, 5, false, nullptr);
    dialog.show();
    auto* review = control<QAbstractButton>(&dialog, ConditionDialog::ReviewButtonId);
    EXPECT_EQ(review->text(), QStringLiteral("復習 (間隔反復)"));
    EXPECT_GT(review->y(), control(&dialog, ConditionDialog::FirstButtonId + 4)->y());
    click(review);
    for (int kind = 2; kind <= 4; ++kind) {
        EXPECT_EQ(rowEnabled(&dialog, kind), kOff) << kind;
    }
    click(control(&dialog, ConditionDialog::DecideId));
    EXPECT_EQ(dialog.kind(), ConditionKind::Review);
    EXPECT_EQ(dialog.threshold(), 0u);
    EXPECT_TRUE(dialog.atMost());

    ConditionDialog again(ConditionKind::Review, 0, true, nullptr);
    again.show();
    EXPECT_TRUE(control<QAbstractButton>(&again, ConditionDialog::ReviewButtonId)->isChecked());
    QApplication::setActiveWindow(&again);
    control(&again, ConditionDialog::ReviewButtonId)->setFocus();
    // Up from 復習 reaches the last of the counts and enables its row, so the button shares one
    // exclusive group with the five above it.
    QTest::keyClick(control(&again, ConditionDialog::ReviewButtonId), Qt::Key_Up);
    EXPECT_TRUE(control<QAbstractButton>(&again, ConditionDialog::FirstButtonId + 4)->isChecked());
    EXPECT_EQ(rowEnabled(&again, 4), kOn);

    // For a book whose answers cannot be recorded.
    ConditionDialog refused(ConditionKind::Review, 0, true, nullptr);
    // Called on a dialog already opened on 復習, so it must do two things: disable that button and
    // move the check to a kind that can still be chosen.
    refused.withoutReview();
    refused.show();
    EXPECT_FALSE(control(&refused, ConditionDialog::ReviewButtonId)->isEnabled());
    EXPECT_TRUE(control<QAbstractButton>(&refused, ConditionDialog::FirstButtonId + 1)->isChecked());
    click(control(&refused, ConditionDialog::DecideId));
    EXPECT_EQ(refused.kind(), ConditionKind::NotYetRight);
}

// The constructor and getters count questions from 0, the edits from 1: indexes 0 and 119 appear
// as 1 and 120, and come back as 0 and 119 when decided untouched.
TEST_F(QuizDialogsTest, RangeOpensOnTheWholeBookWithCounting)
{
    RangeDialog dialog(0, 119, true, 120, nullptr);
    dialog.show();
    EXPECT_EQ(edit(&dialog, RangeDialog::FirstId)->text(), QStringLiteral("1"));
    EXPECT_EQ(edit(&dialog, RangeDialog::LastId)->text(), QStringLiteral("120"));
    EXPECT_EQ(control<QLabel>(&dialog, RangeDialog::OfferedId)->text(), QStringLiteral("(1 ～ 120)"));
    EXPECT_TRUE(control<QCheckBox>(&dialog, RangeDialog::CountingId)->isChecked());
    click(control(&dialog, RangeDialog::DecideId));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.first(), 0);
    EXPECT_EQ(dialog.last(), 119);
    EXPECT_TRUE(dialog.counting());
}

// Typed keys that are no ASCII digit are dropped one by one; a text put in whole with one is refused whole.
TEST_F(QuizDialogsTest, RangeNumbersTakeAsciiDigitsOnly)
{
    RangeDialog dialog(0, 119, true, 120, nullptr);
    dialog.show();
    QLineEdit* first = edit(&dialog, RangeDialog::FirstId);
    // retype sends single keys, so the letter, hyphen, space and full-width digit vanish and 12
    // remains.
    retype(first, QStringLiteral("1a-2 ３"));
    EXPECT_EQ(first->text(), QStringLiteral("12"));
    first->insert(QStringLiteral("3x"));
    EXPECT_EQ(first->text(), QStringLiteral("12"));
    // A plain digit put in the same way is taken, which shows that the x caused the refusal before
    // and not the length of the text.
    first->insert(QStringLiteral("3"));
    EXPECT_EQ(first->text(), QStringLiteral("123"));
}

// Reversal is not an error: 30 to 10 gives index 9 for both ends, question 10 alone. Bounds come
// first, though, so 121 to 10 is refused for its first number instead of being treated as
// reversed.
TEST_F(QuizDialogsTest, RangeNumbersAreCheckedWhenDecidedAndAReversedRangeIsTheLastQuestionAlone)
{
    const struct {
        QString first;
        QString last;
        const char* warning; // none when the range is taken
        // Id of the edit that must have the focus after the warning; 0 where the range is taken,
        // since it is not read then.
        int focus;
        // Indexes counted from 0, compared only for ranges that are taken; the zeros beside a
        // warning are fillers.
        std::int32_t firstIndex;
        std::int32_t lastIndex;
    } cases[] = {
        {QStringLiteral("30"), QStringLiteral("10"), nullptr, 0, 9, 9},
        {QStringLiteral("120"), QStringLiteral("120"), nullptr, 0, 119, 119},
        {QStringLiteral("0"), QStringLiteral("10"), "出題範囲の先頭番号が異常です。", RangeDialog::FirstId, 0, 0},
        {QStringLiteral("121"), QStringLiteral("10"), "出題範囲の先頭番号が異常です。", RangeDialog::FirstId, 0, 0},
        {QString(), QStringLiteral("10"), "出題範囲の先頭番号が異常です。", RangeDialog::FirstId, 0, 0},
        {QStringLiteral("1"), QStringLiteral("0"), "出題範囲の末尾番号が異常です。", RangeDialog::LastId, 0, 0},
        {QStringLiteral("1"), QStringLiteral("121"), "出題範囲の末尾番号が異常です。", RangeDialog::LastId, 0, 0},
        {QStringLiteral("1"), QStringLiteral("99999999999"), "出題範囲の末尾番号が異常です。", RangeDialog::LastId, 0,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.first + QStringLiteral(" to ") + c.last).toStdString());
        // SetUp runs once for the whole table, so the history is emptied again here for the count
        // of one below to hold in each case.
        MessageBox::clearHistory();
        RangeDialog dialog(0, 119, true, 120, nullptr);
        dialog.show();
        // Without an active window no edit would have the focus, and the check on the focus after
        // a warning could not pass.
        QApplication::setActiveWindow(&dialog);
        retype(edit(&dialog, RangeDialog::FirstId), c.first);
        retype(edit(&dialog, RangeDialog::LastId), c.last);
        click(control(&dialog, RangeDialog::DecideId));
        if (c.warning == nullptr) {
            EXPECT_TRUE(MessageBox::history().empty());
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            EXPECT_EQ(dialog.first(), c.firstIndex);
            EXPECT_EQ(dialog.last(), c.lastIndex);
            continue;
        }
        // Stops the test when no warning came, because back() on an empty history is undefined.
        ASSERT_EQ(MessageBox::history().size(), 1u);
        EXPECT_EQ(MessageBox::history().back().text,
                  QString::fromUtf8(c.warning) + QStringLiteral("\n1 から 120 までの番号を入力してください。"));
        EXPECT_EQ(MessageBox::history().back().icon, QMessageBox::Warning);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(QApplication::focusWidget(), control(&dialog, c.focus));
        // What was typed stays for the user to correct.
        EXPECT_EQ(edit(&dialog, RangeDialog::FirstId)->text(), c.first);
        EXPECT_EQ(edit(&dialog, RangeDialog::LastId)->text(), c.last);
    }
}

// This dialog has no way out without an answer: Escape runs the same check as the button, and
// closing the window is refused while the range is invalid.
TEST_F(QuizDialogsTest, RangeEscapeDecidesAsTheButtonDoesAndNeverEndsWithoutARange)
{
    RangeDialog dialog(0, 119, true, 120, nullptr);
    dialog.show();
    retype(edit(&dialog, RangeDialog::FirstId), QStringLiteral("0"));
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    // The single warning shows that Escape really tried to decide, and was not merely ignored.
    EXPECT_EQ(MessageBox::history().size(), 1u);
    dialog.close();
    EXPECT_TRUE(dialog.isVisible());

    retype(edit(&dialog, RangeDialog::FirstId), QStringLiteral("5"));
    retype(edit(&dialog, RangeDialog::LastId), QStringLiteral("20"));
    // Counting was on at the start, so one click turns it off; the getter must report this after
    // an ending by Escape too.
    click(control(&dialog, RangeDialog::CountingId));
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.first(), 4);
    EXPECT_EQ(dialog.last(), 19);
    EXPECT_FALSE(dialog.counting());
}

TEST_F(QuizDialogsTest, RangeUpDownsStopWhereTheOtherNumberIs)
{
    RangeDialog dialog(0, 119, true, 120, nullptr);
    dialog.show();
    // Clicks the child named "up" or "down" inside an up-down control; below, 1072 steps the first
    // number and 1073 the last.
    const auto arrow = [&](int upDown, const char* which) {
        click(control(&dialog, upDown)->findChild<QWidget*>(QString::fromLatin1(which)));
    };
    retype(edit(&dialog, RangeDialog::FirstId), QStringLiteral("50"));
    retype(edit(&dialog, RangeDialog::LastId), QStringLiteral("50"));
    // With both numbers at 50, either step would make the first pass the last, so neither moves.
    arrow(1072, "up");
    arrow(1073, "down");
    EXPECT_EQ(edit(&dialog, RangeDialog::FirstId)->text(), QStringLiteral("50"));
    EXPECT_EQ(edit(&dialog, RangeDialog::LastId)->text(), QStringLiteral("50"));
    // The arrow keys in an edit step its number the same way.
    QTest::keyClick(edit(&dialog, RangeDialog::FirstId), Qt::Key_Up);
    QTest::keyClick(edit(&dialog, RangeDialog::LastId), Qt::Key_Down);
    EXPECT_EQ(edit(&dialog, RangeDialog::FirstId)->text(), QStringLiteral("50"));
    EXPECT_EQ(edit(&dialog, RangeDialog::LastId)->text(), QStringLiteral("50"));

    // Away from each other only the ends of the book stop them.
    QTest::keyClick(edit(&dialog, RangeDialog::LastId), Qt::Key_Up);
    // Raising the last number widens the range, so the first number at 50 does not hold it back.
    EXPECT_EQ(edit(&dialog, RangeDialog::LastId)->text(), QStringLiteral("51"));
    retype(edit(&dialog, RangeDialog::FirstId), QStringLiteral("1"));
    arrow(1072, "down");
    EXPECT_EQ(edit(&dialog, RangeDialog::FirstId)->text(), QStringLiteral("1"));

    // Stepping the first number with no valid last number takes the end of the book as the last.
    retype(edit(&dialog, RangeDialog::LastId), QString());
    // The empty last number sets no limit to stop at: the first goes from 1 to 2, and the last is
    // filled in with 120.
    arrow(1072, "up");
    EXPECT_EQ(edit(&dialog, RangeDialog::FirstId)->text(), QStringLiteral("2"));
    EXPECT_EQ(edit(&dialog, RangeDialog::LastId)->text(), QStringLiteral("120"));
}
