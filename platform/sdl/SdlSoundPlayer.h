#pragma once

#include "content/SoundPlayer.h"

#include <SDL.h>

namespace sumire {

// The sound player on SDL2's audio subsystem. Each sound is decoded with SDL's WAV loader and its samples
// are copied into the queue of one audio device, opened in the sound's own format (SDL converts to what
// the hardware takes) and kept open while later sounds share that format. Nothing reads the caller's
// bytes after a play call returns.
class SdlSoundPlayer : public SoundPlayer {
public:
    SdlSoundPlayer();
    ~SdlSoundPlayer() override;
    SdlSoundPlayer(const SdlSoundPlayer&) = delete;
    SdlSoundPlayer& operator=(const SdlSoundPlayer&) = delete;

    bool playAsync(const std::uint8_t* data, std::uint32_t size) override;
    bool playAndWait(const std::uint8_t* data, std::uint32_t size) override;
    bool playFileAndWait(const std::string& path) override;
    void stopAll() noexcept override;
    Refusal lastRefusal() const override { return m_refusal; }

    // Bytes queued and not yet handed to the device, in the format of the last sound started.
    std::uint32_t queuedBytes() const;
    // The device is running and still has samples of the current sound queued.
    bool isPlaying() const;

private:
    // Takes ownership of `source`; decodes, queues and starts it. False when SDL cannot decode or play it.
    bool start(SDL_RWops* source);
    bool openDeviceFor(const SDL_AudioSpec& spec);
    void closeDevice() noexcept;
    void waitUntilFinished(std::uint32_t queued) const;

    bool audioReady();

    Refusal m_refusal = Refusal::Failed;
    bool m_audioTried = false;
    bool m_audioReady = false;
    SDL_AudioDeviceID m_device = 0;
    SDL_AudioSpec m_spec{};
};

} // namespace sumire
