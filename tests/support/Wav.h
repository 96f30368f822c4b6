#pragma once

#include "support/TempDir.h"

#include <cstdint>

namespace sumire::test {

struct WavFormat {
    std::uint16_t formatTag = 1; // 1 = PCM
    std::uint16_t channels = 1;
    std::uint32_t sampleRate = 8000;
    std::uint16_t bitsPerSample = 8;
};

// A complete RIFF WAVE file of `frames` frames of a quiet square wave in `format`.
Bytes makeWav(const WavFormat& format, std::uint32_t frames);

} // namespace sumire::test
