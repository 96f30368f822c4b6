/*
 * Joins recordings by copying samples of equal rate and interpolating the others to the rate
 * already held.
 */
#include "speech/Pcm.h"

#include <algorithm>

namespace sumire {

void Pcm::append(const Pcm& other)
{
    // Also keeps the subtraction for `last` from wrapping and the step above zero.
    if (other.samples.empty() || other.rate <= 0) {
        return;
    }
    if (samples.empty() || rate <= 0) {
        rate = other.rate;
    }
    if (other.rate == rate) {
        samples.insert(samples.end(), other.samples.begin(), other.samples.end());
        return;
    }
    // Input samples per output sample: {0, 100} at 22050 put after 44100 gives a step of 0.5 and
    // four samples, 0, 50, 100, 100. The last repeats because both neighbours stop at `last`.
    const double step = static_cast<double>(other.rate) / rate;
    const auto count = static_cast<std::size_t>(static_cast<double>(other.samples.size()) / step);
    samples.reserve(samples.size() + count);
    const std::size_t last = other.samples.size() - 1;
    for (std::size_t i = 0; i < count; ++i) {
        const double position = static_cast<double>(i) * step;
        const auto before = std::min(static_cast<std::size_t>(position), last);
        const std::size_t after = std::min(before + 1, last);
        const double weight = position - static_cast<double>(before);
        samples.push_back(
            static_cast<std::int16_t>(other.samples[before] * (1.0 - weight) + other.samples[after] * weight));
    }
}

double Pcm::seconds() const
{
    return rate > 0 ? static_cast<double>(samples.size()) / rate : 0.0;
}

} // namespace sumire
