#pragma once

#include <cstddef>

namespace sumire::cli {

// A line on standard error that counts the questions of a large import as they go into the book. It is
// shown only on a terminal, where each step overwrites the last; logs and pipes stay clean.
class ProgressLine {
public:
    explicit ProgressLine(std::size_t total);
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    void step(std::size_t done);

private:
    static constexpr std::size_t kLargeImport = 1000;

    std::size_t m_total;
    bool m_shown;
    std::size_t m_lastPercent = 0;
};

} // namespace sumire::cli
