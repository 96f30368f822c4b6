#pragma once

#include <cstdint>

namespace sumire {

// The learner's wall-clock time (see wallTime) of many times in a row, such as every answer of a record in time
// order, asking the system for the zone's offset once an hour of them rather than once a time: asking takes longer
// than the schedule's step it serves. An hour whose offset differs at its two ends holds a change of the zone's
// rules, and each of its times is asked for on its own; no zone changes its offset and back within one hour.
class WallClock {
public:
    std::int64_t wallTime(std::int64_t time);

private:
    static constexpr std::int64_t kHour = 3600;

    std::int64_t m_hour = 0;
    std::int64_t m_offset = 0;
    bool m_asked = false;
    bool m_steady = false;
};

} // namespace sumire
