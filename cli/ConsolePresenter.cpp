/*
 * Installs itself as the core's message presenter for its lifetime and turns warnings and errors
 * into lines on standard error.
 */
#include "cli/ConsolePresenter.h"

#include <cstdio>

namespace sumire::cli {

ConsolePresenter::ConsolePresenter() : m_previous(MessagePresenter::install(this)) {}

ConsolePresenter::~ConsolePresenter()
{
    // Puts the earlier presenter back, so nested presenters must end in reverse order of their
    // creation.
    MessagePresenter::install(m_previous);
}

void ConsolePresenter::show(const char* text, const char*, Icon icon) noexcept
{
    if (icon == Icon::Warning || icon == Icon::Error) {
        printError(text);
        // Set only here; calling printError or printWarning directly does not count as a failure.
        m_failed = true;
    }
}

void ConsolePresenter::printError(const std::string& message) noexcept
{
    std::fprintf(stderr, "sumire-book: %s\n", message.c_str());
}

void ConsolePresenter::printWarning(const std::string& message) noexcept
{
    std::fprintf(stderr, "sumire-book: 警告: %s\n", message.c_str());
}

} // namespace sumire::cli
