#pragma once

#include <chrono>
#include <cstddef>
#include <string>

namespace sumire::cli {

// A line on standard error that counts the questions of a long piece of work (import, export, check, list)
// as they go. It appears only on a terminal, and only once the work has taken more than a second; each
// step overwrites the last. Logs and pipes stay clean.
class ProgressLine {
public:
    // `label` says what is being done: "取り込み中", "書き出し中" and so on.
    ProgressLine(std::string label, std::size_t total);
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    void step(std::size_t done);

private:
    static constexpr std::chrono::milliseconds kQuietTime{1000};

    std::string m_label;
    std::size_t m_total;
    bool m_terminal;
    std::chrono::steady_clock::time_point m_start;
    bool m_shown = false;
    std::size_t m_lastPercent = 0;
};

} // namespace sumire::cli
