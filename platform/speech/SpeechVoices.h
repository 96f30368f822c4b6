#pragma once

#include "platform/speech/EspeakVoice.h"
#include "platform/speech/FliteVoice.h"
#include "platform/speech/MecabReading.h"
#include "speech/SpeechEngine.h"

#include <memory>

namespace sumire {

// The speech engine over Flite, eSpeak NG and MeCab, each started when a text first needs it. English is
// Flite's, or eSpeak's where Flite's voice cannot be loaded.
class SpeechVoices : public SpeechEngine {
public:
    bool speak(Voice voice, const std::string& text, int speed, Pcm& out) override;
    bool pronounce(const std::string& text, std::string& katakana) override;

private:
    FliteVoice& flite();

    std::unique_ptr<FliteVoice> m_flite;
    std::unique_ptr<MecabReading> m_mecab;
};

} // namespace sumire
