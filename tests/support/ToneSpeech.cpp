/*
 * Installs itself as the speech engine and answers each text with a square wave whose length
 * follows the text's bytes.
 */
#include "support/ToneSpeech.h"

namespace sumire::test {

ToneSpeech::ToneSpeech()
{
    SpeechEngine::install(this);
}

ToneSpeech::~ToneSpeech()
{
    SpeechEngine::install(nullptr);
}

bool ToneSpeech::speak(Voice, const std::string& text, int, Pcm& out)
{
    // Texts count from 1: after 3 texts refuseText(1) sets 4, which the next one reaches. A
    // refused text counts too.
    if (++m_spoken == m_refused) {
        return false;
    }
    constexpr std::int32_t kRate = 8000;
    // 5 bytes give 5 * 8000 / 100 = 400 samples, 50 ms.
    Pcm tone{std::vector<std::int16_t>(text.size() * kRate / 100), kRate};
    for (std::size_t i = 0; i < tone.samples.size(); ++i) {
        tone.samples[i] = static_cast<std::int16_t>(i % 16 < 8 ? 4000 : -4000);
    }
    out.append(tone);
    return true;
}

bool ToneSpeech::pronounce(const std::string& text, std::string& katakana)
{
    katakana = text;
    return true;
}

} // namespace sumire::test
