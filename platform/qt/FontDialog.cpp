/*
 * Runs the font chooser modally and returns the chosen font, or nothing when it is cancelled. An
 * answer set by setNextFont takes the dialog's place for one call; this state is a single static
 * object shared by all callers.
 */
#include "platform/qt/FontDialog.h"

#include "platform/qt/FontChooser.h"

#include <utility>

namespace sumire {

namespace {

struct TestHooks {
    // Kept apart from nextFont because an empty nextFont is an answer too, namely a cancelled
    // dialog.
    bool answerSet = false;
    std::optional<QFont> nextFont;
    QFont lastInitial;
};

TestHooks& hooks()
{
    static TestHooks instance;
    return instance;
}

} // namespace

std::optional<QFont> FontDialog::chooseFont(QWidget* parent, const QFont& initial)
{
    TestHooks& test = hooks();
    test.lastInitial = initial;
    if (test.answerSet) {
        test.answerSet = false;
        return std::exchange(test.nextFont, std::nullopt);
    }
    FontChooser dialog(initial, parent);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.selectedFont();
}

void FontDialog::setNextFont(std::optional<QFont> font)
{
    hooks().answerSet = true;
    hooks().nextFont = std::move(font);
}

QFont FontDialog::lastInitialFont()
{
    return hooks().lastInitial;
}

void FontDialog::resetTestHooks()
{
    hooks() = TestHooks{};
}

} // namespace sumire
