/*
 * Converts between seconds since the epoch, the local clock and text. Going outward, a time
 * becomes a local day number, a shifted wall-clock value or a formatted string, with a plain
 * numeric fallback when the C library cannot convert it. Going inward, text is checked field by
 * field, then tried as a local time with summer time off and on, and the two results decide the
 * kind of reading. The functions share no state of their own but depend on the process's time
 * zone.
 */
#include "learning/LocalDay.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <optional>

namespace sumire {

std::int32_t localDay(std::int64_t time)
{
    const auto seconds = static_cast<std::time_t>(time);
    std::tm local{};
    if (!localtime_r(&seconds, &local)) {
        return static_cast<std::int32_t>(time / 86400);
    }
    // A tm counts years from 1900 and months from 0, while chrono takes the calendar's own
    // numbers.
    const std::chrono::year_month_day date{std::chrono::year(local.tm_year + 1900),
                                           std::chrono::month(static_cast<unsigned>(local.tm_mon + 1)),
                                           std::chrono::day(static_cast<unsigned>(local.tm_mday))};
    // The local date is counted as if it were a UTC date, so the zone affects only which date is
    // chosen: 23:30 UTC on 2024-02-29 is already 2024-03-01 at UTC+1 and gives 19783, not 19782.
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
    if (!localtime_r(&seconds, &local) || std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local) == 0) {
        return std::to_string(time);
    }
    return text;
}

} // namespace sumire

namespace sumire {

std::int64_t wallTime(std::int64_t time)
{
    const auto seconds = static_cast<std::time_t>(time);
    std::tm local{};
    if (!localtime_r(&seconds, &local)) {
        return time;
    }
    // tm_gmtoff is the offset east of UTC in force at that moment, summer time included: at UTC+2,
    // time 0 becomes 7200.
    return time + local.tm_gmtoff;
}

std::string wallTimeText(std::int64_t wall)
{
    const auto seconds = static_cast<std::time_t>(wall);
    std::tm fields{};
    char text[32];
    // The offset is already in `wall`, so it is split as UTC; localtime_r would apply the zone a
    // second time.
    if (!gmtime_r(&seconds, &fields) || std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &fields) == 0) {
        return std::to_string(wall);
    }
    return text;
}

namespace {

// The fields of "YYYY-MM-DD HH:MM:SS", each in its range, or none.
std::optional<std::tm> fieldsOf(std::string_view text)
{
    static constexpr std::string_view pattern = "dddd-dd-dd dd:dd:dd";
    if (text.size() != pattern.size()) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (pattern[i] == 'd' ? !digit : text[i] != pattern[i]) {
            return std::nullopt;
        }
    }
    const auto number = [&](std::size_t at, std::size_t length) {
        int value = 0;
        for (std::size_t i = at; i < at + length; ++i) {
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    const std::chrono::year_month_day date{std::chrono::year(number(0, 4)),
                                           std::chrono::month(static_cast<unsigned>(number(5, 2))),
                                           std::chrono::day(static_cast<unsigned>(number(8, 2)))};
    // The digits allow no negative numbers, so upper limits suffice for the clock; ok() refuses
    // dates such as 2023-02-29.
    if (!date.ok() || number(11, 2) > 23 || number(14, 2) > 59 || number(17, 2) > 59) {
        return std::nullopt;
    }
    std::tm fields{};
    fields.tm_year = number(0, 4) - 1900;
    fields.tm_mon = number(5, 2) - 1;
    fields.tm_mday = number(8, 2);
    fields.tm_hour = number(11, 2);
    fields.tm_min = number(14, 2);
    fields.tm_sec = number(17, 2);
    return fields;
}

// The time at which the clock shows `fields` with summer time on or off, if it ever does.
std::optional<std::int64_t> timeShowing(std::tm fields, int summer)
{
    // mktime rewrites its argument, so it gets a copy and `fields` stays as read for the
    // comparison below.
    std::tm attempt = fields;
    attempt.tm_isdst = summer;
    const std::time_t time = std::mktime(&attempt);
    std::tm shown{};
    if (time == static_cast<std::time_t>(-1) || !localtime_r(&time, &shown)) {
        return std::nullopt;
    }
    // mktime shifts a time that does not exist under the given flag instead of failing, so only a
    // round trip that shows the same fields counts.
    const bool same = shown.tm_year == fields.tm_year && shown.tm_mon == fields.tm_mon &&
                      shown.tm_mday == fields.tm_mday && shown.tm_hour == fields.tm_hour &&
                      shown.tm_min == fields.tm_min && shown.tm_sec == fields.tm_sec;
    return same ? std::optional<std::int64_t>(time) : std::nullopt;
}

} // namespace

LocalTimeReading readLocalTime(std::string_view text)
{
    const std::optional<std::tm> fields = fieldsOf(text);
    if (!fields) {
        return {};
    }
    const std::optional<std::int64_t> winter = timeShowing(*fields, 0);
    const std::optional<std::int64_t> summer = timeShowing(*fields, 1);
    // When 02:30 occurs twice, the summer reading is usually an hour before the winter one, and
    // the smaller is returned; equal results are one moment, not two.
    if (winter && summer && *winter != *summer) {
        return {LocalTimeReading::Twice, std::min(*winter, *summer)};
    }
    if (!winter && !summer) {
        return {LocalTimeReading::Skipped, 0};
    }
    return {LocalTimeReading::Valid, winter ? *winter : *summer};
}

} // namespace sumire
