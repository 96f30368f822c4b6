#pragma once

#include "speech/Pcm.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace sumire {

// The RIFF WAVE form of 16-bit PCM of one channel, which every player and the book's sounds take.
class WavFile {
public:
    static std::vector<std::uint8_t> write(const Pcm& pcm);
    // The samples of a 16-bit PCM WAV of one channel (of the first, when it has more); nothing for any
    // other file.
    static std::optional<Pcm> read(std::span<const std::uint8_t> bytes);
};

} // namespace sumire
