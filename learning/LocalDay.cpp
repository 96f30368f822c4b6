/*
 * Converts between epoch seconds, local calendar days and their texts; the time zone is applied
 * once, in going from seconds to a date, and day numbers are plain calendar counts after that.
 */
#include "learning/LocalDay.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace sumire {

std::int32_t localDay(std::int64_t time)
{
    const auto seconds = static_cast<std::time_t>(time);
    std::tm local{};
    // A time that has no local form is counted by its UTC day instead.
    if (!localtime_r(&seconds, &local)) {
        return static_cast<std::int32_t>(time / 86400);
    }
    // tm_year counts from 1900 and tm_mon from 0, so 70, 0, 2 is 1970-01-02, day 1.
    const std::chrono::year_month_day date{std::chrono::year(local.tm_year + 1900),
                                           std::chrono::month(static_cast<unsigned>(local.tm_mon + 1)),
                                           std::chrono::day(static_cast<unsigned>(local.tm_mday))};
    return static_cast<std::int32_t>(std::chrono::sys_days(date).time_since_epoch().count());
}

std::int64_t now()
{
    return static_cast<std::int64_t>(std::time(nullptr));
}

std::int32_t today()
{
    return localDay(now());
}

std::string dayText(std::int32_t day)
{
    const std::chrono::year_month_day date{std::chrono::sys_days(std::chrono::days(day))};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

std::string localTimeText(std::int64_t time)
{
    const auto seconds = static_cast<std::time_t>(time);
    std::tm local{};
    char text[32];
    // strftime returns 0 when the text does not fit and leaves the buffer unspecified, so the bare
    // seconds are given instead.
    if (!localtime_r(&seconds, &local) || std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local) == 0) {
        return std::to_string(time);
    }
    return text;
}

} // namespace sumire
