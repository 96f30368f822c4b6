#pragma once

#include <cstdint>
#include <string>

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

} // namespace sumire
