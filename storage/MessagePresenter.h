#pragma once

namespace sumire {

// The few message boxes the core shows on its own, where there is no caller left to raise an error to
// (a book that cannot write its index back while it closes). The program installs one that shows a
// real message box; until then, nothing is shown.
class MessagePresenter {
public:
    enum class Icon { Information, Warning, Error, Question };

    virtual ~MessagePresenter() = default;

    // Shows `text` in a message box without owner window. Called from paths that must not raise.
    virtual void show(const char* text, const char* caption, Icon icon) noexcept = 0;

    // Installs `presenter` (not owned; it must outlive its installation); nullptr puts back the silent
    // default. Returns the one installed before, so that a test can put it back.
    static MessagePresenter* install(MessagePresenter* presenter);
    static MessagePresenter& current();
};

} // namespace sumire
