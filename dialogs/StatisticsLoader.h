#pragma once

#include "statistics/StatisticsContent.h"

#include <cstdint>
#include <optional>
#include <string>

class QWidget;

namespace sumire {

class BookStore;
class LearningRecord;
class ReviewScheduler;

// Opens the statistics window. The window draws with Qt Charts, which brings the OpenGL libraries with it, and
// loading them would take a good part of the program's start; so the window lives in a module beside the
// program, loaded the first time it opens and kept until the program ends.
class StatisticsLoader {
public:
    // Where the module stands; the program sets it at start, before any window opens.
    static void setModulePath(std::string path);

    // Reads the figures of the open `book`, scheduled by `scheduler`, and shows them; returns the question chosen
    // in the window. A book that cannot be read, or a module that cannot be loaded, is a warning.
    static std::optional<std::int32_t> run(BookStore& book, LearningRecord& record, const std::string& key,
                                           const ReviewScheduler& scheduler, QWidget* parent);
    static std::optional<std::int32_t> show(StatisticsContent content, QWidget* parent);

private:
    // The module's entry, loading the module the first time; none when it cannot be loaded.
    static StatisticsEntry entry();
};

} // namespace sumire
