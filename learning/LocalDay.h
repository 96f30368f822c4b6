#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sumire {

// The local calendar day on which `time` (seconds since the epoch) falls, as days since 1970-01-01: answers
// are counted per day as the learner's own clock and time zone saw them.
std::int32_t localDay(std::int64_t time);
// The local day of now, and the time of now.
std::int32_t today();
std::int64_t now();
// The day `day` as "YYYY-MM-DD".
std::string dayText(std::int32_t day);
// `time` as the local "YYYY-MM-DD HH:MM:SS".
std::string localTimeText(std::int64_t time);

// The learner's wall-clock time of `time`: the seconds since 1970-01-01 00:00 that the local clock shows, as if it
// were UTC. A schedule counts in it, so that a review due in three days is due at the same hour of the clock
// across a change to or from summer time.
std::int64_t wallTime(std::int64_t time);
// A wall-clock time as "YYYY-MM-DD HH:MM:SS".
std::string wallTimeText(std::int64_t wall);

// A local time read from "YYYY-MM-DD HH:MM:SS": Skipped when the clock jumps over it, Twice when the clock shows
// it twice (as it goes back from summer time).
struct LocalTimeReading {
    enum Kind { Valid, Malformed, Skipped, Twice } kind = Malformed;
    // Seconds since the epoch, when Valid; the first of the two, when Twice.
    std::int64_t time = 0;
};
LocalTimeReading readLocalTime(std::string_view text);

} // namespace sumire
