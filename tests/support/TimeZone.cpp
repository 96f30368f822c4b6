/*
 * Swaps TZ in the environment and calls tzset after each change, so that the C library takes it
 * up.
 */
#include "support/TimeZone.h"

#include <cstdlib>
#include <ctime>

namespace sumire::test {

TimeZone::TimeZone(const char* zone)
{
    if (const char* before = std::getenv("TZ")) {
        m_before = before;
    }
    setenv("TZ", zone, 1);
    tzset();
}

TimeZone::~TimeZone()
{
    // A TZ that was unset is removed again, not left empty.
    if (m_before) {
        setenv("TZ", m_before->c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

} // namespace sumire::test
