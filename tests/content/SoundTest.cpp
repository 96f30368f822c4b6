/*
 * Checks how Sound loads, saves and plays WAV data, and above all that its bytes outlive their
 * playback. The fixture installs a fake player through SoundPlayer::install, which Sound then
 * calls in place of a real device. The fake logs each call and keeps both the pointer it was given
 * and a copy of the bytes, so a later stop can tell whether the sound was freed or altered too
 * early. No audio is needed.
 */
#include "content/Sound.h"
#include "StoredItem.h"
#include "content/SoundPlayer.h"
#include "storage/FileReader.h"
#include "storage/FileWriter.h"
#include "storage/MemoryWriter.h"
#include "support/Wav.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

using namespace sumire;
using namespace sumire::test;

namespace {

// Plays nothing, but reads the bytes of the sound it plays whenever it is stopped, as a real player may
// until then, and remembers whether they were still intact.
class FakePlayer : public SoundPlayer {
public:
    // The calls in order: "async", "wait", "stop", or "file " with the path.
    std::vector<std::string> calls;
    // When set, a play call is still logged but returns false, and nothing counts as playing.
    bool refuses = false;
    // One entry for each stop that found a sound playing; a stop with nothing playing adds none.
    std::vector<bool> intactAtStop;

    bool playAsync(const std::uint8_t* data, std::uint32_t size) override { return play("async", data, size); }
    bool playAndWait(const std::uint8_t* data, std::uint32_t size) override { return play("wait", data, size); }
    bool playFileAndWait(const std::string& path) override
    {
        calls.push_back("file " + path);
        return !refuses;
    }
    void stopAll() noexcept override
    {
        calls.push_back("stop");
        if (m_playing) {
            // Reads through the borrowed pointer on purpose: if the owner has already released or
            // overwritten the buffer, the comparison with the copy is what can reveal it.
            intactAtStop.push_back(Bytes(m_data, m_data + m_copy.size()) == m_copy);
            // Cleared so that a second stop does not read a buffer whose owner may free it once
            // the first has returned.
            m_playing = false;
        }
    }

private:
    bool play(const char* how, const std::uint8_t* data, std::uint32_t size)
    {
        calls.push_back(how);
        if (refuses) {
            return false;
        }
        m_playing = true;
        // Only borrowed: the caller has to keep these bytes unchanged until stopAll.
        m_data = data;
        m_copy.assign(data, data + size);
        return true;
    }

    bool m_playing = false;
    const std::uint8_t* m_data = nullptr;
    Bytes m_copy;
};

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override { SoundPlayer::install(&player); }
    // The player is a member of the fixture, so it has to be uninstalled before it is destroyed
    // with it.
    void TearDown() override { SoundPlayer::install(nullptr); }

    static void load(Sound& sound, const Bytes& bytes)
    {
        StoredItem item(bytes);
        sound.Load(Sound::kFormatWav, item.reader());
    }

    FakePlayer player;
    const Bytes wav = makeWav({}, 400);
};

} // namespace

TEST(SoundFormatTest, OnlyTheWavExtensionInAnyCaseIsFormatOne)
{
    // Only what follows the last dot of the file name counts: "a.b.Wav" is format 1, while the dot
    // in "dir.wav/voice" belongs to the folder and gives 0.
    const std::pair<const char*, std::int32_t> cases[] = {
        {"/home/a/voice.wav", 1}, {"VOICE.WAV", 1}, {"a.b.Wav", 1},   {"voice.wave", 0}, {"voice", 0},
        {"dir.wav/voice", 0},     {"voice.", 0},    {"voice.mp3", 0},
    };
    for (const auto& [path, format] : cases) {
        EXPECT_EQ(SoundFormatFromPath(path), format) << path;
    }
}

TEST_F(SoundTest, LoadedWavIsSavedBackByteForByte)
{
    TempDir dir;
    writeFile(dir.file("in.wav"), wav);
    Sound sound;
    FileReader reader;
    reader.Open(dir.file("in.wav"));
    sound.Load(SoundFormatFromPath(dir.file("in.wav")), reader);
    EXPECT_EQ(sound.size(), wav.size());

    FileWriter writer;
    writer.Open(dir.file("out.wav"));
    sound.Save(Sound::kFormatWav, writer);
    // Closed before the file is read, so that the comparison does not depend on what an open
    // writer may still hold.
    writer.Close();
    EXPECT_EQ(readFile(dir.file("out.wav")), wav);
}

TEST_F(SoundTest, BadLoadsRaiseTheirErrorAndLeaveTheSoundEmpty)
{
    Bytes notWave = wav;
    // Offset 8 follows "RIFF" and a four-byte size, and is the first letter of the form type.
    notWave[8] = 'A'; // "AVE " form type
    Bytes notRiff = wav;
    notRiff[0] = 'r';
    struct Case {
        const char* name;
        std::int32_t format;
        Bytes bytes;
        Sound::Code code;
    };
    // The last case is one byte short of the 12 that hold "RIFF", the size and "WAVE", so it fails
    // as a read and not as bad data.
    const Case cases[] = {
        {"extension wave", SoundFormatFromPath("a.wave"), wav, Sound::UnknownFormat},
        {"no extension", SoundFormatFromPath("voice"), wav, Sound::UnknownFormat},
        {"RIFF but not WAVE", 1, notWave, Sound::BadData},
        {"not RIFF", 1, notRiff, Sound::BadData},
        {"11 bytes", 1, Bytes(wav.begin(), wav.begin() + 11), Sound::ReadFailed},
    };
    for (const Case& c : cases) {
        Sound sound;
        // A good sound is loaded first, so being empty afterwards is the work of the failed load
        // and not the starting state.
        load(sound, wav);
        StoredItem item(c.bytes);
        EXPECT_EQ(errorCode<Sound::Error>([&] { sound.Load(c.format, item.reader()); }), c.code) << c.name;
        EXPECT_FALSE(sound.hasSound()) << c.name;
        EXPECT_EQ(sound.size(), 0u) << c.name;
    }
    EXPECT_STREQ(Sound::Error(Sound::BadData).message, "データが違います。");
    EXPECT_STREQ(Sound::Error(Sound::ReadFailed).message, "データの読み込みに失敗しました。");
}

TEST_F(SoundTest, SaveNeedsASoundAndFormatOne)
{
    Sound sound;
    MemoryWriter writer;
    writer.Open(8192);
    EXPECT_EQ(errorCode<Sound::Error>([&] { sound.Save(Sound::kFormatWav, writer); }), Sound::NotSet);
    load(sound, wav);
    EXPECT_EQ(errorCode<Sound::Error>([&] { sound.Save(2, writer); }), Sound::UnknownFormat);
    // The format is refused before anything is written.
    EXPECT_EQ(writer.GetSize(), 0u);

    // Never opened, so the write itself fails. The sound survives that, unlike after a failed
    // load.
    MemoryWriter closed;
    EXPECT_EQ(errorCode<Sound::Error>([&] { sound.Save(Sound::kFormatWav, closed); }), Sound::WriteFailed);
    EXPECT_TRUE(sound.hasSound());
}

TEST_F(SoundTest, PlayStopsTheCurrentSoundThenPlaysFromMemory)
{
    Sound sound;
    load(sound, wav);
    // Drops whatever loading logged, so that only the calls made by Play are compared.
    player.calls.clear();
    sound.Play(false);
    sound.Play(true);
    EXPECT_EQ(player.calls, (std::vector<std::string>{"stop", "async", "stop", "wait"}));
}

TEST_F(SoundTest, PlayFailuresRaiseTheirErrors)
{
    Sound empty;
    player.calls.clear();
    EXPECT_EQ(errorCode<Sound::Error>([&] { empty.Play(false); }), Sound::NotSet);
    // Even an empty sound stops what is playing before it reports that it has nothing to play.
    EXPECT_EQ(player.calls, std::vector<std::string>{"stop"});

    Sound sound;
    load(sound, wav);
    player.refuses = true;
    const auto code = errorCode<Sound::Error>([&] { sound.Play(false); });
    EXPECT_EQ(code, Sound::PlayFailed);
    EXPECT_STREQ(Sound::Error(*code).message, "音声再生に失敗しました。");
    EXPECT_TRUE(sound.hasSound());

    // Without a player there is no device to play on, and the learner is told so.
    SoundPlayer::install(nullptr);
    player.refuses = false;
    const auto none = errorCode<Sound::Error>([&] { sound.Play(false); });
    EXPECT_EQ(none, Sound::NoSoundDevice);
    EXPECT_STREQ(Sound::Error(*none).message, "音声再生に失敗しました。音声を出せる装置がありません。");
}

TEST_F(SoundTest, EveryPathThatFreesAPlayingSoundStopsItFirst)
{
    const Bytes other = makeWav({}, 100);
    using Path = std::function<void(std::optional<Sound>&, Sound & replacement)>;
    // Each entry releases or replaces the buffer of a playing sound in its own way. A new way of
    // doing so in Sound needs an entry here.
    const std::pair<const char*, Path> paths[] = {
        {"Clear", [](std::optional<Sound>& s, Sound&) { s->Clear(); }},
        {"Load", [&](std::optional<Sound>& s, Sound&) { load(*s, other); }},
        {"failed Load",
         [](std::optional<Sound>& s, Sound&) {
             // Five bytes are too few for a header, so this load throws, yet the old buffer is
             // given up all the same.
             StoredItem bad(Bytes(5, 0));
             EXPECT_ANY_THROW(s->Load(Sound::kFormatWav, bad.reader()));
         }},
        {"destruction", [](std::optional<Sound>& s, Sound&) { s.reset(); }},
        {"move assignment", [](std::optional<Sound>& s, Sound& replacement) { *s = std::move(replacement); }},
    };
    for (const auto& [name, freeIt] : paths) {
        Sound replacement;
        load(replacement, other);
        // Held in an optional so that the destruction case can end its life with reset, while the
        // fake player is still watching.
        std::optional<Sound> sound(std::in_place);
        load(*sound, wav);
        sound->Play(false);
        // Forgets the stops of earlier rounds and of the setup, leaving only what freeIt causes.
        player.intactAtStop.clear();
        freeIt(sound, replacement);
        // Exactly one true means that one stop found the sound playing and its bytes were still
        // whole. An empty list would mean that it was never stopped, and false that the stop came
        // too late.
        EXPECT_EQ(player.intactAtStop, std::vector<bool>{true}) << name;
    }
}
