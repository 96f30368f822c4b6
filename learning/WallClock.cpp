/*
 * Converts times through the offset cached for one hour, asking the system for each time only in
 * an hour whose two ends disagree.
 */
#include "learning/WallClock.h"

#include "learning/LocalDay.h"

namespace sumire {

namespace {

std::int64_t floorDivide(std::int64_t value, std::int64_t divisor)
{
    const std::int64_t quotient = value / divisor;
    // Division truncates toward zero: -1 / 3600 gives 0, and the negative remainder lowers it to
    // hour -1, where that second belongs.
    return value % divisor < 0 ? quotient - 1 : quotient;
}

} // namespace

std::int64_t WallClock::wallTime(std::int64_t time)
{
    const std::int64_t hour = floorDivide(time, kHour);
    if (!m_asked || hour != m_hour) {
        const std::int64_t start = hour * kHour;
        m_offset = sumire::wallTime(start) - start;
        m_steady = sumire::wallTime(start + kHour - 1) - (start + kHour - 1) == m_offset;
        m_hour = hour;
        m_asked = true;
    }
    return m_steady ? time + m_offset : sumire::wallTime(time);
}

} // namespace sumire
