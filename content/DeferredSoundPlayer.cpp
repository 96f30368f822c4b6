/*
 * Loads the sound module on the first play call and forwards each later one to the player it gave.
 * The three play methods go through player(), which makes a single loading attempt, while
 * stopAll() looks at m_player directly so that stopping never triggers a load.
 */
#include "content/DeferredSoundPlayer.h"

#include <dlfcn.h>

namespace sumire {

void DeferredSoundPlayer::ModuleCloser::operator()(void* module) const
{
    ::dlclose(module);
}

DeferredSoundPlayer::DeferredSoundPlayer(std::string modulePath) : m_modulePath(std::move(modulePath)) {}

DeferredSoundPlayer::~DeferredSoundPlayer() = default;

SoundPlayer* DeferredSoundPlayer::player()
{
    if (!m_tried) {
        // Set before the attempt, so a missing module or factory is not searched for again with
        // each sound; player() then keeps returning null and the play methods return false.
        m_tried = true;
        m_module.reset(::dlopen(m_modulePath.c_str(), RTLD_NOW | RTLD_LOCAL));
        if (m_module) {
            using Factory = SoundPlayer* (*)();
            if (auto factory = reinterpret_cast<Factory>(::dlsym(m_module.get(), kFactoryName))) {
                m_player.reset(factory());
            }
        }
    }
    return m_player.get();
}

bool DeferredSoundPlayer::playAsync(const std::uint8_t* data, std::uint32_t size)
{
    SoundPlayer* real = player();
    return real != nullptr && real->playAsync(data, size);
}

bool DeferredSoundPlayer::playAndWait(const std::uint8_t* data, std::uint32_t size)
{
    SoundPlayer* real = player();
    return real != nullptr && real->playAndWait(data, size);
}

bool DeferredSoundPlayer::playFileAndWait(const std::string& path)
{
    SoundPlayer* real = player();
    return real != nullptr && real->playFileAndWait(path);
}

// Nothing plays before the module is loaded, so there is nothing to stop then.
void DeferredSoundPlayer::stopAll() noexcept
{
    if (m_player) {
        m_player->stopAll();
    }
}

} // namespace sumire
