#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace sumire {

// SHA-1, which Anki's collections use for a note's checksum and a media file's name in the current layout;
// never for anything that must resist an attacker.
class Sha1 {
public:
    static std::array<std::uint8_t, 20> of(std::string_view bytes);
};

} // namespace sumire
