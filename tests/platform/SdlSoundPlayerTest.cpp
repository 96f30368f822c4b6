/*
 * Plays generated WAV data through the real SDL player, mostly by way of Sound, which reaches
 * whichever player is installed. The dummy driver drains the queue in real time, so the tests
 * judge by the queued bytes and the playing state whether a sound runs, has finished or was
 * stopped.
 */
#include "platform/sdl/SdlSoundPlayer.h"
#include "content/Sound.h"
#include "platform/posix/File.h"
#include "storage/FileReader.h"
#include "support/Wav.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>

using namespace sumire;
using namespace sumire::test;

namespace {

// ctest sets the dummy driver; this keeps a direct run of the binary off the real sound card as well.
const bool g_dummyDriver = setenv("SDL_AUDIODRIVER", "dummy", 0) == 0;

// The real player on SDL's dummy driver (set by the test environment), which consumes samples at the
// speed of a real device.
class SdlSoundPlayerTest : public ::testing::Test {
protected:
    void SetUp() override { SoundPlayer::install(&player); }
    // Uninstalls the player before the fixture destroys it, so that no later sound calls a player
    // that is gone.
    void TearDown() override { SoundPlayer::install(nullptr); }

    // Goes through a file because Load takes a reader. Each call overwrites the same file and its
    // reader ends here, so the sound must keep what it needs to play.
    Sound loaded(const Bytes& bytes)
    {
        writeFile(dir.file("sound.wav"), bytes);
        FileReader reader;
        reader.Open(dir.file("sound.wav"));
        Sound sound;
        sound.Load(Sound::kFormatWav, reader);
        return sound;
    }

    TempDir dir;
    SdlSoundPlayer player;
};

// Format tag 1 is plain PCM. At 8000 samples a second, the 800 samples used below last a tenth of
// a second.
constexpr WavFormat kMono8{1, 1, 8000, 8};
constexpr WavFormat kStereo16{1, 2, 22050, 16};

} // namespace

TEST_F(SdlSoundPlayerTest, ValidWavPlaysAsynchronously)
{
    const Sound sound = loaded(makeWav(kStereo16, 2 * 22050));
    sound.Play(false);
    EXPECT_TRUE(player.isPlaying());
    EXPECT_GT(player.queuedBytes(), 0u);
}

TEST_F(SdlSoundPlayerTest, WaitingPlayReturnsWhenTheSoundHasFinished)
{
    const Sound sound = loaded(makeWav(kMono8, 800));
    sound.Play(true);
    // An empty queue right after the call shows that it waited for the end.
    EXPECT_EQ(player.queuedBytes(), 0u);

    writeFile(dir.file("cue.wav"), makeWav(kStereo16, 2205));
    EXPECT_TRUE(player.playFileAndWait(dir.file("cue.wav")));
    EXPECT_EQ(player.queuedBytes(), 0u);
    EXPECT_FALSE(player.playFileAndWait(dir.file("missing.wav")));
}

TEST_F(SdlSoundPlayerTest, WavThatSdlCannotDecodeLoadsButIsRefusedWhenPlayed)
{
    WavFormat unknown = kMono8;
    unknown.formatTag = 0x1234;
    const Sound sound = loaded(makeWav(unknown, 800));
    // Loading does not judge the format tag: the sound counts as present, and the refusal comes at
    // playing.
    EXPECT_TRUE(sound.hasSound());
    try {
        sound.Play(false);
        // Without this line, a Play that throws nothing would pass the test.
        FAIL() << "played";
    } catch (const Sound::Error& error) {
        EXPECT_EQ(error.kind(), Sound::UnplayableFormat);
    }
    // Bytes with no WAV header, given to the player directly: it answers false, where Sound raises
    // an error.
    const Bytes junk(64, 0x5A);
    EXPECT_FALSE(player.playAsync(junk.data(), static_cast<std::uint32_t>(junk.size())));
}

TEST_F(SdlSoundPlayerTest, StartingASecondSoundStopsTheFirst)
{
    // The second sound in the same format as the first reuses the device; in another it opens a new one.
    for (const WavFormat& second : {kMono8, kStereo16}) {
        // Three seconds long, so it is surely still playing when the second sound starts.
        const Sound first = loaded(makeWav(kMono8, 3 * 8000));
        const Bytes secondBytes = makeWav(second, second.sampleRate / 2);
        const Sound next = loaded(secondBytes);
        first.Play(false);
        next.Play(false);
        EXPECT_TRUE(player.isPlaying());
        // 44 bytes are the WAV header, which is not queued. In mono the second sound has 4000
        // bytes of samples; leftovers of the first, up to 24000, would go over that. Less is fine,
        // as some may have played already.
        EXPECT_LE(player.queuedBytes(), secondBytes.size() - 44) << second.channels;
    }
}

TEST_F(SdlSoundPlayerTest, ClearingAPlayingSoundStopsIt)
{
    // Held in an optional so that the test can choose when the sound is destroyed.
    std::optional<Sound> sound = loaded(makeWav(kMono8, 3 * 8000));
    sound->Play(false);
    ASSERT_TRUE(player.isPlaying());
    sound->Clear();
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(player.queuedBytes(), 0u);

    sound = loaded(makeWav(kMono8, 3 * 8000));
    sound->Play(false);
    // Destroying a sound must stop it just as Clear does.
    sound.reset();
    EXPECT_EQ(player.queuedBytes(), 0u);
}

TEST(SdlSoundPlayerWithoutDeviceTest, RefusesEverything)
{
    const char* previous = std::getenv("SDL_AUDIODRIVER");
    // Copied at once, because setenv may invalidate the pointer that getenv returned.
    const std::string saved = previous ? previous : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        // The inner block ends the player's life while the bad driver name is still set.
        SdlSoundPlayer player;
        const Bytes wav = makeWav(kMono8, 800);
        EXPECT_FALSE(player.playAsync(wav.data(), static_cast<std::uint32_t>(wav.size())));
        EXPECT_FALSE(player.playAndWait(wav.data(), static_cast<std::uint32_t>(wav.size())));
        EXPECT_EQ(player.lastRefusal(), SoundPlayer::Refusal::NoDevice);
        // Stopping must also work when no device was opened.
        player.stopAll();
    }
    if (previous) {
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    } else {
        // A variable that was not set is removed again, since an empty value is not the same as
        // none.
        unsetenv("SDL_AUDIODRIVER");
    }
}
