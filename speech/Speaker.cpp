/*
 * Turns text into one recording by voicing its script runs in order into a single Pcm, whose rate
 * the first sounding run sets. speak() converts the encoding and wraps the samples as a WAV around
 * speakUtf8(), which does the work. A run that cannot be voiced throws, so no partial recording is
 * returned.
 */
#include "speech/Speaker.h"

#include "content/Cp932.h"
#include "content/Utf8.h"
#include "speech/ScriptRuns.h"
#include "speech/SpeechEngine.h"
#include "speech/WavFile.h"
#include "storage/MemoryReader.h"

#include <algorithm>

namespace sumire {

namespace {

// In the order of Speaker::Code, whose values start at 0.
const char* const kMessages[] = {
    "読み上げる文字がありません。",
    "読み上げの音声を用意できませんでした。",
};

} // namespace

const char* messageOf(Speaker::Code code)
{
    return messageIn(kMessages, code);
}

Speaker::Speaker(int speed, std::optional<OpenJTalk> openJTalk)
    : m_speed(std::clamp(speed, kSlowest, kFastest)),
      m_openJTalk(std::move(openJTalk))
{
}

Sound Speaker::speak(std::string_view cp932) const
{
    const std::vector<std::uint8_t> wav = WavFile::write(speakUtf8(Cp932::toUtf8(cp932)));
    MemoryReader reader(wav);
    Sound sound;
    sound.Load(Sound::kFormatWav, reader);
    return sound;
}

Pcm Speaker::speakUtf8(std::string_view utf8) const
{
    Pcm out;
    // The text is cut before it is split, so the limit counts the characters of the whole text,
    // not of each run.
    for (const ScriptRuns::Run& run : ScriptRuns::split(Utf8::firstCharacters(utf8, kMaxCharacters))) {
        if (run.script == ScriptRuns::Script::Latin) {
            if (!SpeechEngine::instance().speak(SpeechEngine::Voice::English, run.text, m_speed, out)) {
                throw Error(NoVoice);
            }
        } else {
            speakJapanese(run.text, out);
        }
    }
    // Reached with nothing when there were no runs, or when the runs gave no samples.
    if (out.samples.empty()) {
        throw Error(NothingToSay);
    }
    return out;
}

void Speaker::speakJapanese(const std::string& text, Pcm& out) const
{
    if (m_openJTalk) {
        if (const std::optional<Pcm> spoken = m_openJTalk->speak(text, m_speed)) {
            out.append(*spoken);
            return;
        }
        // A given Open JTalk that fails is an error; the engine's own Japanese voice is not tried
        // in its place.
        throw Error(NoVoice);
    }
    SpeechEngine& engine = SpeechEngine::instance();
    std::string katakana;
    if (!engine.pronounce(text, katakana)) {
        throw Error(NoVoice);
    }
    Pcm spoken;
    // An empty pronunciation is no failure: `spoken` stays empty and the append leaves `out` as it
    // was.
    if (!katakana.empty() && !engine.speak(SpeechEngine::Voice::Japanese, katakana, m_speed, spoken)) {
        throw Error(NoVoice);
    }
    out.append(spoken);
}

} // namespace sumire
