/*
 * Passes each call on to a player that the module holder creates on demand. The playing calls go
 * through `object()`, which may load the module, and turn a missing player into false; the other
 * two ask `loadedObject()` and so never cause a load.
 */
#include "content/DeferredSoundPlayer.h"

namespace sumire {

DeferredSoundPlayer::DeferredSoundPlayer(std::string modulePath) : m_module(std::move(modulePath), kFactoryName) {}

bool DeferredSoundPlayer::playAsync(const std::uint8_t* data, std::uint32_t size)
{
    SoundPlayer* real = m_module.object();
    return real != nullptr && real->playAsync(data, size);
}

bool DeferredSoundPlayer::playAndWait(const std::uint8_t* data, std::uint32_t size)
{
    SoundPlayer* real = m_module.object();
    return real != nullptr && real->playAndWait(data, size);
}

bool DeferredSoundPlayer::playFileAndWait(const std::string& path)
{
    SoundPlayer* real = m_module.object();
    return real != nullptr && real->playFileAndWait(path);
}

SoundPlayer::Refusal DeferredSoundPlayer::lastRefusal() const
{
    // Before the first sound there is no player either, so the answer is NoDevice then too.
    const SoundPlayer* real = m_module.loadedObject();
    return real != nullptr ? real->lastRefusal() : Refusal::NoDevice;
}

// Nothing plays before the module is loaded, so there is nothing to stop then.
void DeferredSoundPlayer::stopAll() noexcept
{
    if (SoundPlayer* real = m_module.loadedObject()) {
        real->stopAll();
    }
}

} // namespace sumire
