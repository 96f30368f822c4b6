#pragma once

#include <cstdint>

namespace sumire {

// The process's pseudo-random generator: numbers from 0 to 32,767. The program seeds it once at start-up
// from the clock in seconds; a generator used before that seeds itself the same way. Tests seed it to
// get a known sequence.
class Random {
public:
    static constexpr std::int32_t kMax = 32767;

    static void seed(std::uint32_t value);
    static void seedFromClock();
    static std::int32_t next();
};

} // namespace sumire
