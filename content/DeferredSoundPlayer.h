#pragma once

#include "content/SoundPlayer.h"
#include "platform/posix/LoadedModule.h"

#include <string>

namespace sumire {

// The program's sound player. The real player lives in a module beside the program and drags the whole
// audio stack in with it, so it is loaded with the first sound rather than at start-up. A module that
// cannot be loaded refuses every sound, as no player at all would.
class DeferredSoundPlayer : public SoundPlayer {
public:
    // The name of the module's one entry: `SoundPlayer* sumire_create_sound_player()`.
    static constexpr const char* kFactoryName = "sumire_create_sound_player";

    explicit DeferredSoundPlayer(std::string modulePath);
    DeferredSoundPlayer(const DeferredSoundPlayer&) = delete;
    DeferredSoundPlayer& operator=(const DeferredSoundPlayer&) = delete;

    bool playAsync(const std::uint8_t* data, std::uint32_t size) override;
    bool playAndWait(const std::uint8_t* data, std::uint32_t size) override;
    bool playFileAndWait(const std::string& path) override;
    void stopAll() noexcept override;
    // A module that cannot be loaded leaves no device to play on.
    Refusal lastRefusal() const override;

    // Whether the module has been loaded and gave a player.
    bool loaded() const { return m_module.loadedObject() != nullptr; }

private:
    LoadedModule<SoundPlayer> m_module;
};

} // namespace sumire
