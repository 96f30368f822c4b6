/*
 * Fills a string from a linear congruential generator whose fixed seed makes equal arguments give
 * equal text.
 */
#include "support/Noise.h"

namespace sumire::test {

std::string noise(std::size_t size, std::uint32_t alphabet)
{
    std::string text(size, ' ');
    std::uint32_t seed = 1;
    for (char& c : text) {
        seed = seed * 1103515245u + 12345u;
        // Uses the bits from 16 up, as the low ones repeat quickly. An alphabet of 90 spans '!' to
        // 'z'.
        c = static_cast<char>(alphabet == 255 ? 1 + (seed >> 16) % 255 : '!' + (seed >> 16) % alphabet);
    }
    return text;
}

} // namespace sumire::test
