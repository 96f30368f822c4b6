#pragma once

#include "storage/MessagePresenter.h"

#include <string>

namespace sumire::cli {

// Where the core would show a message box, the tool writes to standard error: warnings and errors as
// messages of the tool, notices not at all (a tool that succeeds says nothing). While it lives it is the
// core's presenter, and it remembers whether anything went wrong.
class ConsolePresenter : public MessagePresenter {
public:
    ConsolePresenter();
    ~ConsolePresenter() override;
    ConsolePresenter(const ConsolePresenter&) = delete;
    ConsolePresenter& operator=(const ConsolePresenter&) = delete;

    void show(const char* text, const char* caption, Icon icon) noexcept override;
    // Whether a warning or an error has been shown.
    bool failed() const { return m_failed; }

    // "sumire-book: message" on standard error.
    static void printError(const std::string& message) noexcept;
    // "sumire-book: 警告: message" on standard error; the work goes on.
    static void printWarning(const std::string& message) noexcept;

private:
    MessagePresenter* m_previous;
    bool m_failed = false;
};

} // namespace sumire::cli
