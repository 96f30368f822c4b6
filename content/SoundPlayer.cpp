/*
 * Holds the process's one player in a pointer that is never null: it starts at a built-in player
 * that refuses every sound, and installing null returns to it.
 */
#include "content/SoundPlayer.h"

namespace sumire {

namespace {

class NoSoundPlayer : public SoundPlayer {
public:
    bool playAsync(const std::uint8_t*, std::uint32_t) override { return false; }
    bool playAndWait(const std::uint8_t*, std::uint32_t) override { return false; }
    bool playFileAndWait(const std::string&) override { return false; }
    void stopAll() noexcept override {}
    // Makes Sound::Play raise NoSoundDevice instead of PlayFailed.
    Refusal lastRefusal() const override { return Refusal::NoDevice; }
};

NoSoundPlayer g_noPlayer;
SoundPlayer* g_player = &g_noPlayer;

} // namespace

void SoundPlayer::install(SoundPlayer* player)
{
    g_player = player ? player : &g_noPlayer;
}

SoundPlayer& SoundPlayer::instance()
{
    return *g_player;
}

} // namespace sumire
