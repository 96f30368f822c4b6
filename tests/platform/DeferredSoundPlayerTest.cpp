/*
 * Checks that the sound player is brought in from its module only when a first sound is to be
 * played, and that a missing module makes each play call return false instead of failing harder.
 */
#include "content/DeferredSoundPlayer.h"
#include "support/TempDir.h"
#include "support/Wav.h"

#include <cstdlib>
#include <gtest/gtest.h>

using namespace sumire;
using namespace sumire::test;

namespace {

// Runs during static initialisation, before the tests start. The final 0 keeps a driver already
// chosen in the environment.
const bool g_dummyDriver = setenv("SDL_AUDIODRIVER", "dummy", 0) == 0;

TEST(DeferredSoundPlayerTest, LoadsThePlayerWithTheFirstSoundOnly)
{
    DeferredSoundPlayer player(SUMIRE_SOUND_MODULE);
    // Stopping with nothing started must not load the module.
    player.stopAll();
    EXPECT_FALSE(player.loaded());
    const Bytes wav = makeWav(WavFormat{}, 80);
    EXPECT_TRUE(player.playAndWait(wav.data(), static_cast<std::uint32_t>(wav.size())));
    EXPECT_TRUE(player.loaded());
    TempDir dir;
    writeFile(dir.file("cue.wav"), wav);
    EXPECT_TRUE(player.playFileAndWait(dir.file("cue.wav")));
    EXPECT_FALSE(player.playFileAndWait(dir.file("missing.wav")));
}

TEST(DeferredSoundPlayerTest, AMissingModuleRefusesEverySound)
{
    TempDir dir;
    DeferredSoundPlayer player(dir.file("sumire-sound.so"));
    const Bytes wav = makeWav(WavFormat{}, 80);
    EXPECT_FALSE(player.playAsync(wav.data(), static_cast<std::uint32_t>(wav.size())));
    EXPECT_FALSE(player.playFileAndWait(dir.file("cue.wav")));
    EXPECT_FALSE(player.loaded());
    // Stopping remains permitted after the module could not be loaded.
    player.stopAll();
}

} // namespace
