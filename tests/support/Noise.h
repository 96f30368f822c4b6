#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace sumire::test {

// Text that hardly compresses: `size` characters drawn at random (the same each run) from the first `alphabet`
// after '!', or with `alphabet` 255 from every byte but zero.
std::string noise(std::size_t size, std::uint32_t alphabet = 90);

} // namespace sumire::test
