/*
 * Sends Japanese to eSpeak NG and English to Flite if its voice loaded, creating the Flite and
 * MeCab objects on first use.
 */
#include "platform/speech/SpeechVoices.h"

namespace sumire {

FliteVoice& SpeechVoices::flite()
{
    if (!m_flite) {
        m_flite = std::make_unique<FliteVoice>();
    }
    return *m_flite;
}

bool SpeechVoices::speak(Voice voice, const std::string& text, int speed, Pcm& out)
{
    if (voice == Voice::Japanese) {
        return EspeakVoice::instance().speak(EspeakVoice::kJapanese, text, speed, out);
    }
    // The object is kept even when its voice did not load, so later English texts do not build it
    // again.
    if (flite().loaded()) {
        return flite().speak(text, speed, out);
    }
    return EspeakVoice::instance().speak(EspeakVoice::kEnglish, text, speed, out);
}

bool SpeechVoices::pronounce(const std::string& text, std::string& katakana)
{
    if (!m_mecab) {
        m_mecab = std::make_unique<MecabReading>();
    }
    return m_mecab->pronounce(text, katakana);
}

} // namespace sumire
