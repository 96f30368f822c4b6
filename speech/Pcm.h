#pragma once

#include <cstdint>
#include <vector>

namespace sumire {

// Sound as the voices make it: 16-bit samples of one channel at `rate` samples a second.
struct Pcm {
    std::vector<std::int16_t> samples;
    std::int32_t rate = 0;

    // Puts `other` after these samples at this rate (taken from `other` while empty), resampled linearly:
    // the voices speak at rates of their own, and a text spoken in runs is one recording.
    void append(const Pcm& other);
    double seconds() const;
};

} // namespace sumire
