#include "cli/ProgressLine.h"

#include <cstdio>
#include <unistd.h>

namespace sumire::cli {

ProgressLine::ProgressLine(std::size_t total) : m_total(total), m_shown(total >= kLargeImport && isatty(STDERR_FILENO))
{
}

ProgressLine::~ProgressLine()
{
    if (m_shown && m_lastPercent > 0) {
        std::fputc('\n', stderr);
    }
}

void ProgressLine::step(std::size_t done)
{
    const std::size_t percent = m_total == 0 ? 100 : done * 100 / m_total;
    if (!m_shown || percent == m_lastPercent) {
        return;
    }
    m_lastPercent = percent;
    std::fprintf(stderr, "\r取り込み中: %zu / %zu 問 (%zu%%)", done, m_total, percent);
}

} // namespace sumire::cli
