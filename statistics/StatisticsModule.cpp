// The statistics window as a module of its own, with Qt Charts, loaded by the program when the window first opens.
#include "statistics/StatisticsContent.h"
#include "statistics/StatisticsWindow.h"

extern "C" __attribute__((visibility("default"))) bool
sumire_run_statistics_window(sumire::StatisticsContent* content, QWidget* parent, std::int32_t* chosen)
{
    static_assert(std::is_same_v<decltype(&sumire_run_statistics_window), sumire::StatisticsEntry>);
    sumire::StatisticsWindow window(std::move(*content), parent);
    window.exec();
    if (!window.chosen()) {
        return false;
    }
    *chosen = *window.chosen();
    return true;
}
