/*
 * Funnels the warning, information, error and yes/no calls into one show routine, which either
 * runs a modal Qt box or, in test mode, records the request and answers at once. The test state is
 * a single static object shared by all callers. Answers are queued and used in the order they were
 * set, one for each call.
 */
#include "platform/qt/MessageBox.h"

#include <QAbstractButton>

#include <deque>

namespace sumire {

namespace {

struct TestHooks {
    bool testMode = false;
    std::deque<MessageBox::Button> answers;
    std::vector<MessageBox::Shown> history;
};

TestHooks& hooks()
{
    static TestHooks instance;
    return instance;
}

// The box's details go into its scrollable text area, opened at once: the list is the message.
void showDetails(QMessageBox& box, const QString& details)
{
    box.setDetailedText(details);
    for (QAbstractButton* button : box.buttons()) {
        // Setting the details makes Qt add its show/hide button, which has the action role;
        // clicking it unfolds the text before the box appears.
        if (box.buttonRole(button) == QMessageBox::ActionRole) {
            button->click();
        }
    }
}

} // namespace

const QString& MessageBox::caption()
{
    static const QString text = QStringLiteral("すみれ舎");
    return text;
}

MessageBox::Button MessageBox::show(QWidget* parent, const QString& text, Icon icon, Buttons buttons,
                                    Button defaultButton, const QString& caption, const QString& details)
{
    TestHooks& test = hooks();
    if (test.testMode) {
        test.history.push_back(Shown{text, caption, icon, buttons, defaultButton, details});
        if (!test.answers.empty()) {
            const Button answer = test.answers.front();
            test.answers.pop_front();
            return answer;
        }
        // With no default button, the lowest set bit picks one of the offered buttons: Yes
        // (0x4000) with No (0x10000) is 0x14000, whose lowest bit is 0x4000, Yes.
        return defaultButton != QMessageBox::NoButton ? defaultButton : Button(int(buttons) & -int(buttons));
    }
    QMessageBox box(icon, caption, text, buttons, parent);
    if (defaultButton != QMessageBox::NoButton) {
        box.setDefaultButton(defaultButton);
    }
    if (!details.isEmpty()) {
        showDetails(box, details);
    }
    return static_cast<Button>(box.exec());
}

void MessageBox::warning(QWidget* parent, const QString& text)
{
    show(parent, text, QMessageBox::Warning);
}

QString MessageBox::textOf(const Error& error)
{
    return QString::fromStdString(describe(error));
}

void MessageBox::warning(QWidget* parent, const Error& error)
{
    warning(parent, textOf(error));
}

void MessageBox::warning(QWidget* parent, const QString& text, const QString& details)
{
    show(parent, text, QMessageBox::Warning, QMessageBox::Ok, QMessageBox::NoButton, caption(), details);
}

void MessageBox::information(QWidget* parent, const QString& text)
{
    show(parent, text, QMessageBox::Information);
}

void MessageBox::error(QWidget* parent, const QString& text)
{
    show(parent, text, QMessageBox::Critical);
}

bool MessageBox::askYesNo(QWidget* parent, const QString& text, Icon icon)
{
    // Any result other than Yes counts as a refusal.
    return show(parent, text, icon, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

// Switching either way drops the queued answers but keeps the history. Answers must therefore be
// queued after this call.
void MessageBox::setTestMode(bool on)
{
    hooks().testMode = on;
    hooks().answers.clear();
}

void MessageBox::setNextAnswer(Button answer)
{
    hooks().answers.push_back(answer);
}

// Refers to the live list, which grows with later calls and is emptied by clearHistory.
const std::vector<MessageBox::Shown>& MessageBox::history()
{
    return hooks().history;
}

// Unused answers go too, so that none is left to answer a later box.
void MessageBox::clearHistory()
{
    hooks().history.clear();
    hooks().answers.clear();
}

} // namespace sumire
