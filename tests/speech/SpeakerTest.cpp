/*
 * Speaks texts through Speaker and judges recordings by WAV header, length and loudness, and
 * refusals by the kind and message of the Speaker::Error. The engine set with
 * SpeechEngine::install is shared by the whole process, so a test that installs one takes it out
 * again before that object dies. Some tests use the real speech module, others a counting engine,
 * a missing module or a shell script in place of open_jtalk. A std::nullopt as Speaker's second
 * argument keeps Open JTalk out, which leaves the speaking to the installed engine.
 */
#include "speech/Speaker.h"
#include "content/Cp932.h"
#include "speech/DeferredSpeechEngine.h"
#include "speech/WavFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sys/stat.h>

namespace sumire {
namespace {

using test::TempDir;

// Speaker::speak takes CP932 while speakUtf8 takes UTF-8, so Japanese literals pass through here
// on their way to speak. Plain ASCII is the same in both and needs no conversion.
std::string cp932Of(std::string_view utf8)
{
    return Cp932::fromUtf8(utf8);
}

// The voices' module, installed for the tests that speak for real.
class SpeakerTest : public ::testing::Test {
protected:
    void SetUp() override { SpeechEngine::install(&m_engine); }
    // Runs before m_engine is destroyed, so the installed pointer never outlives the engine it
    // points to.
    void TearDown() override { SpeechEngine::install(nullptr); }

    DeferredSpeechEngine m_engine{SUMIRE_SPEECH_MODULE};
};

// What a recording holds, read back from its bytes as a player would.
struct Heard {
    std::uint16_t format = 0, channels = 0, bits = 0;
    double seconds = 0;
    double loudness = 0; // root mean square of the samples
};

// Takes the header fields from their fixed places, low byte first: bytes 16 and 0 at offset 34
// give 16 bits. Length and loudness come from the samples that WavFile::read returns, and stay 0
// if it returns nothing.
Heard hear(const Sound& sound)
{
    const std::span<const std::uint8_t> bytes(sound.buffer(), sound.size());
    EXPECT_GE(bytes.size(), 44u);
    Heard heard;
    heard.format = static_cast<std::uint16_t>(bytes[20] | bytes[21] << 8);
    heard.channels = static_cast<std::uint16_t>(bytes[22] | bytes[23] << 8);
    heard.bits = static_cast<std::uint16_t>(bytes[34] | bytes[35] << 8);
    const std::optional<Pcm> pcm = WavFile::read(bytes);
    EXPECT_TRUE(pcm);
    if (pcm) {
        heard.seconds = pcm->seconds();
        double sum = 0;
        for (const std::int16_t sample : pcm->samples) {
            // Summed as double because the square of one full-scale sample is already about
            // 1.07e9, and a few of those would overflow a 32-bit int.
            sum += static_cast<double>(sample) * sample;
        }
        // No samples count as silence, which also avoids a division by zero. Samples that are all
        // 1000 give a loudness of 1000.
        heard.loudness = pcm->samples.empty() ? 0 : std::sqrt(sum / static_cast<double>(pcm->samples.size()));
    }
    return heard;
}

TEST_F(SpeakerTest, AWordBecomesARecordingOfSixteenBitPcmOfAPlausibleLength)
{
    // Open JTalk is left out here: its own test below runs where a voice is found.
    const Speaker speaker(Speaker::kNormalSpeed, std::nullopt);
    for (const char* word : {"apple", "りんご", "東京"}) {
        const Heard heard = hear(speaker.speak(cp932Of(word)));
        EXPECT_EQ(heard.format, 1) << word;
        EXPECT_EQ(heard.channels, 1) << word;
        EXPECT_EQ(heard.bits, 16) << word;
        EXPECT_GE(heard.seconds, 0.3) << word;
        EXPECT_LE(heard.seconds, 5.0) << word;
        // A silent recording of a plausible length would pass the checks above; this one catches
        // it.
        EXPECT_GT(heard.loudness, 100.0) << word;
    }
}

TEST_F(SpeakerTest, AMixedTextIsOneRecordingOfItsRunsAndASlowerSpeedTakesLonger)
{
    const Speaker normal(Speaker::kNormalSpeed, std::nullopt);
    const Speaker slow(Speaker::kSlowest, std::nullopt);
    const double english = normal.speakUtf8("apple").seconds();
    const double japanese = normal.speakUtf8("りんご").seconds();
    const double both = normal.speakUtf8("apple りんご").seconds();
    // If one of the two runs were dropped, the recording would be no longer than the other run
    // alone.
    EXPECT_GT(both, std::max(english, japanese));
    EXPECT_GT(slow.speakUtf8("apple りんご").seconds(), both * 1.3);
}

TEST(DeferredSpeechEngineTest, LoadsTheVoicesWithTheFirstTextOnly)
{
    DeferredSpeechEngine engine(SUMIRE_SPEECH_MODULE);
    // Must be asked before pronounce, since that call is what loads the module.
    EXPECT_FALSE(engine.loaded());
    std::string katakana;
    EXPECT_TRUE(engine.pronounce("雨", katakana));
    EXPECT_TRUE(engine.loaded());
}

TEST_F(SpeakerTest, TheDictionaryGivesWhatIsSaidNotWhatIsWritten)
{
    std::string katakana;
    ASSERT_TRUE(m_engine.pronounce("今日は雨が降る", katakana));
    // The particle は is said ワ and 今日 is said キョー, so a plain transcription of the characters
    // would not match.
    EXPECT_EQ(katakana, "キョーワアメガフル");
    // A word the dictionary does not know is said as written, hiragana as katakana.
    ASSERT_TRUE(m_engine.pronounce("ぴよぴよぴよ", katakana));
    // Checks only that no hiragana ぴ is left, not the exact katakana.
    EXPECT_EQ(katakana.find("ぴ"), std::string::npos);
}

TEST_F(SpeakerTest, ATextOfNothingButSignsIsRefusedInTheProgramsWords)
{
    const Speaker speaker(Speaker::kNormalSpeed, std::nullopt);
    // Nothing at all, ASCII signs, double-byte CP932 signs, and blanks with a line end: each must
    // end in the same refusal.
    for (const char* text : {"", "!?...", "、。・「」", "   \r\n"}) {
        try {
            speaker.speak(cp932Of(text));
            // Reached only when speak returns instead of throwing.
            ADD_FAILURE() << text;
        } catch (const Speaker::Error& error) {
            EXPECT_EQ(error.kind(), Speaker::NothingToSay);
            EXPECT_STREQ(error.message, "読み上げる文字がありません。");
        }
    }
}

// Counts what the voices are asked to say.
class CountingEngine : public SpeechEngine {
public:
    bool speak(Voice, const std::string& text, int, Pcm& out) override
    {
        characters += text.size();
        // Ten samples per call keep the recording small, however many pieces the text is spoken
        // in.
        out.append({std::vector<std::int16_t>(10, 1000), 16000});
        return true;
    }
    bool pronounce(const std::string& text, std::string& katakana) override
    {
        katakana = text;
        return true;
    }
    std::size_t characters = 0;
};

TEST(SpeakerLimitTest, OnlyTheBeginningOfAHugeTextIsSpoken)
{
    CountingEngine engine;
    SpeechEngine::install(&engine);
    std::string huge;
    // Grows five bytes at a time and stops at the first length of at least 1048576, which is
    // 1048580.
    while (huge.size() < 1024 * 1024) {
        huge += "word ";
    }
    Speaker(Speaker::kNormalSpeed, std::nullopt).speak(huge);
    SpeechEngine::install(nullptr);
    EXPECT_LE(engine.characters, Speaker::kMaxCharacters);
    // The lower bound keeps a Speaker that says little or nothing of a long text from passing.
    EXPECT_GT(engine.characters, Speaker::kMaxCharacters / 2);
}

TEST(SpeakerLimitTest, WithoutVoicesATextIsRefusedInTheProgramsWords)
{
    // The path is only tried when a text is spoken, so the error is expected from speak and not
    // from this constructor.
    DeferredSpeechEngine missing("/nonexistent/sumire-speech.so");
    SpeechEngine::install(&missing);
    try {
        Speaker(Speaker::kNormalSpeed, std::nullopt).speak("apple");
        ADD_FAILURE();
    } catch (const Speaker::Error& error) {
        EXPECT_EQ(error.kind(), Speaker::NoVoice);
        EXPECT_STREQ(error.message, "読み上げの音声を用意できませんでした。");
    }
    SpeechEngine::install(nullptr);
}

// A stand-in for open_jtalk that keeps its arguments and the text it was given, and answers with a prepared
// WAV, or fails as the program does with a damaged voice.
class FakeOpenJTalk {
public:
    // Lays out what OpenJTalk::find is given: a program, a directory with a voice, and a
    // dictionary directory. The answer holds 4800 samples at 48000 per second, so 0.1 seconds.
    explicit FakeOpenJTalk(bool fails)
    {
        test::writeFile(m_dir.file("answer.wav"), WavFile::write({std::vector<std::int16_t>(4800, 3000), 48000}));
        test::writeFile(m_dir.file("voice.htsvoice"), std::string("HTS"));
        ::mkdir(m_dir.file("dic").c_str(), 0700);
        // The script first writes its arguments, one to a line. It then shifts until one argument
        // is left, remembering the value after -ow on the way; that last argument is the text file
        // and the remembered one is where the answer is copied.
        std::string script = "#!/bin/sh\nprintf '%s\\n' \"$@\" > " + m_dir.file("arguments") + "\n";
        script += fails ? "exit 1\n"
                        : "while [ $# -gt 1 ]; do [ \"$1\" = -ow ] && out=$2; shift; done\n"
                          "cp \"$1\" " +
                              m_dir.file("text") + "\ncp " + m_dir.file("answer.wav") + " \"$out\"\n";
        test::writeFile(program(), script);
        ::chmod(program().c_str(), 0700);
    }

    std::string program() const { return m_dir.file("open_jtalk"); }
    std::optional<OpenJTalk> found() const { return OpenJTalk::find(program(), m_dir.path(), m_dir.file("dic")); }
    std::string file(const std::string& name) const { return m_dir.file(name); }

private:
    TempDir m_dir;
};

TEST(OpenJTalkTest, IsRunWithAnArgumentListAndTheTextInAFileOfItsOwn)
{
    const FakeOpenJTalk fake(false);
    const std::optional<OpenJTalk> openJTalk = fake.found();
    ASSERT_TRUE(openJTalk);
    // The text is full of characters a shell would act on, so any shell on the way would change it
    // or the command.
    const Pcm spoken = Speaker(Speaker::kNormalSpeed, openJTalk).speakUtf8("雨; `1` $(2) '3' | & > ~");
    // The length of the prepared answer, which shows that the recording came from the program.
    EXPECT_NEAR(spoken.seconds(), 0.1, 0.01);
    // The text went to Open JTalk as it was written, no shell reading it.
    EXPECT_EQ(test::readText(fake.file("text")), "雨; `1` $(2) '3' | & > ~");
    const std::string arguments = test::readText(fake.file("arguments"));
    // With one argument to a line, this match proves that each option and its path arrived as
    // separate arguments, in this order.
    EXPECT_NE(arguments.find("-x\n" + fake.file("dic") + "\n-m\n" + fake.file("voice.htsvoice") + "\n"),
              std::string::npos);
}

TEST(OpenJTalkTest, AVoiceThatTheProgramRefusesGivesTheProgramsMessage)
{
    const FakeOpenJTalk fake(true);
    try {
        Speaker(Speaker::kNormalSpeed, fake.found()).speak(cp932Of("雨"));
        ADD_FAILURE();
    } catch (const Speaker::Error& error) {
        // A program that exits with an error is reported with the same kind as a speech module
        // that cannot be loaded.
        EXPECT_EQ(error.kind(), Speaker::NoVoice);
    }
}

TEST(OpenJTalkTest, NoVoiceNoOpenJTalk)
{
    // The directory holds no voice, so find must give nothing even on a machine where the program
    // is installed.
    TempDir empty;
    EXPECT_FALSE(OpenJTalk::find(OpenJTalk::kProgram, empty.path()));
}

TEST_F(SpeakerTest, TheRealOpenJTalkSpeaksJapaneseWhereAVoiceIsFound)
{
    const std::optional<OpenJTalk> openJTalk = OpenJTalk::find();
    // The outcome depends on the machine, so a missing voice skips the test instead of failing it.
    if (!openJTalk) {
        GTEST_SKIP() << "no Open JTalk with a voice under " << OpenJTalk::kVoiceDirectory;
    }
    const Heard heard = hear(Speaker(Speaker::kNormalSpeed, openJTalk).speak(cp932Of("今日は雨が降る")));
    EXPECT_EQ(heard.bits, 16);
    EXPECT_GE(heard.seconds, 0.5);
    EXPECT_GT(heard.loudness, 100.0);
}

} // namespace
} // namespace sumire
