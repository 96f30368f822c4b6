#pragma once

#include "learning/BookFigures.h"
#include "learning/ScheduleFigures.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

class QWidget;

namespace sumire {

// What the statistics window shows of one book, read from the book and its record before the window opens.
struct StatisticsContent {
    BookFigures figures;
    // The question texts of figures.weakest(), in its order.
    std::vector<QString> weakTexts;
    QString bookName;
    // Why the record could not be read, when it could not.
    QString recordFault;
    // None when the record could not be read.
    std::optional<ScheduleFigures> schedule;
};

// The statistics module's one entry, which the program finds by this name when it loads the module: shows the
// window over `parent` and returns whether a question was chosen in it, and which in `chosen`.
inline constexpr const char* kStatisticsEntryName = "sumire_run_statistics_window";
using StatisticsEntry = bool (*)(StatisticsContent* content, QWidget* parent, std::int32_t* chosen);

} // namespace sumire
