/*
 * Speaks text through eSpeak NG into memory. speak() sets voice and rate on the library's single
 * state, and espeak_Synth hands the samples to collect() before it returns, because the output
 * mode is synchronous.
 */
#include "platform/speech/EspeakVoice.h"

#include <espeak-ng/speak_lib.h>

#include <cstring>

namespace sumire {

namespace {

// eSpeak's own pace, in words a minute.
constexpr int kNormalRate = 175;

// The library's closing call brings null samples, which the test skips; returning 0 lets the
// synthesis go on.
int collect(short* samples, int count, espeak_EVENT* events)
{
    if (samples != nullptr && count > 0 && events != nullptr) {
        auto* out = static_cast<std::vector<std::int16_t>*>(events->user_data);
        out->insert(out->end(), samples, samples + count);
    }
    return 0;
}

} // namespace

EspeakVoice::EspeakVoice()
{
    // Without DONT_EXIT a missing or damaged data folder ends the whole process.
    m_rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
    if (m_rate > 0) {
        espeak_SetSynthCallback(collect);
    }
}

EspeakVoice& EspeakVoice::instance()
{
    static EspeakVoice* const voice = new EspeakVoice;
    return *voice;
}

bool EspeakVoice::speak(const char* voice, const std::string& text, int speed, Pcm& out)
{
    if (m_rate <= 0 || espeak_SetVoiceByName(voice) != EE_OK) {
        return false;
    }
    // A speed of 120 gives 175 * 120 / 100 = 210 words a minute.
    espeak_SetParameter(espeakRATE, kNormalRate * speed / 100, 0);
    Pcm spoken;
    spoken.rate = m_rate;
    if (espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, &spoken.samples) !=
        EE_OK) {
        return false;
    }
    // Appended only after success, so a failure leaves the caller's sound untouched.
    out.append(spoken);
    return true;
}

} // namespace sumire
