/*
 * Draws a counter on standard error that rewrites itself in place, first after the quiet time and
 * then only when the whole percentage changes.
 */
#include "cli/ProgressLine.h"

#include <cstdio>
#include <unistd.h>

namespace sumire::cli {

ProgressLine::ProgressLine(std::string label, std::size_t total)
    : m_label(std::move(label)),
      m_total(total),
      m_terminal(isatty(STDERR_FILENO)),
      m_start(std::chrono::steady_clock::now())
{
}

ProgressLine::~ProgressLine()
{
    // The counter is drawn without a line break, so one is owed only if it was shown.
    if (m_shown) {
        std::fputc('\n', stderr);
    }
}

void ProgressLine::step(std::size_t done)
{
    if (!m_terminal) {
        return;
    }
    // A total of 0 must not reach the division.
    const std::size_t percent = m_total == 0 ? 100 : done * 100 / m_total;
    if (!m_shown) {
        if (std::chrono::steady_clock::now() - m_start < kQuietTime) {
            return;
        }
        m_shown = true;
    } else if (percent == m_lastPercent) {
        return;
    }
    m_lastPercent = percent;
    std::fprintf(stderr, "\r%s: %zu / %zu 問 (%zu%%)", m_label.c_str(), done, m_total, percent);
}

} // namespace sumire::cli
