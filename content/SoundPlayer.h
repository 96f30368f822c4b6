#pragma once

#include <cstdint>
#include <string>

namespace sumire {

// The platform's sound player: one sound at a time for the whole process. The program installs the real
// player at start-up; until then, and in tests that install none, every sound is refused.
class SoundPlayer {
public:
    // Why the last play call returned false, for the learner's message.
    enum class Refusal {
        Failed,
        // No sound device can be had (none there, or the audio system will not start).
        NoDevice,
        // The WAV is of a format the player cannot decode.
        Format,
    };

    virtual ~SoundPlayer() = default;

    // Starts playing a complete WAV image from memory and returns at once. The player may read `data`
    // until the next stopAll returns, and never afterwards. False when the sound cannot be played.
    virtual bool playAsync(const std::uint8_t* data, std::uint32_t size) = 0;
    // Plays a WAV image from memory and returns when it has finished.
    virtual bool playAndWait(const std::uint8_t* data, std::uint32_t size) = 0;
    // Plays a WAV file and returns when it has finished.
    virtual bool playFileAndWait(const std::string& path) = 0;
    // Stops whatever this process plays.
    virtual void stopAll() noexcept = 0;
    virtual Refusal lastRefusal() const { return Refusal::Failed; }

    // The process-wide player; null restores the default that refuses everything. The caller keeps
    // ownership and uninstalls the player before destroying it.
    static void install(SoundPlayer* player);
    static SoundPlayer& instance();
};

} // namespace sumire
