#include "platform/qt/FontDialog.h"

#include <QFontDialog>

#include <utility>

namespace sumire {

namespace {

struct TestHooks {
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
    QFontDialog dialog(initial, parent);
    // Qt's dialog always offers underline and strike-out; the quiz texts keep what they had.
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    QFont chosen = dialog.selectedFont();
    chosen.setUnderline(initial.underline());
    chosen.setStrikeOut(initial.strikeOut());
    return chosen;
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
