#include "platform/posix/Random.h"

#include <ctime>

namespace sumire {

namespace {

// The classic linear congruential generator with 15-bit output.
std::uint32_t g_state = 0;
bool g_seeded = false;

} // namespace

void Random::seed(std::uint32_t value)
{
    g_state = value;
    g_seeded = true;
}

void Random::seedFromClock()
{
    seed(static_cast<std::uint32_t>(std::time(nullptr)));
}

std::int32_t Random::next()
{
    if (!g_seeded) {
        seedFromClock();
    }
    g_state = g_state * 214013u + 2531011u;
    return static_cast<std::int32_t>((g_state >> 16) & kMax);
}

} // namespace sumire
