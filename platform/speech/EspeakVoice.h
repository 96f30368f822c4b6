#pragma once

#include "speech/Pcm.h"

#include <string>

namespace sumire {

// eSpeak NG: its Japanese voice, which reads katakana, and its English one for a system without Flite's.
// The library keeps one state for the process and cannot be stopped (its espeak_Terminate waits forever for
// a thread of its own that a synchronous voice never wakes), so it is started once and left to the end of
// the process, and the module that holds it is never unloaded.
class EspeakVoice {
public:
    static constexpr const char* kEnglish = "en-us";
    static constexpr const char* kJapanese = "ja";

    // The one voice of the process, started when first asked for.
    static EspeakVoice& instance();
    EspeakVoice(const EspeakVoice&) = delete;
    EspeakVoice& operator=(const EspeakVoice&) = delete;

    bool loaded() const { return m_rate > 0; }
    // Appends the speech of UTF-8 `text` by the voice named `voice` at `speed` percent; false when the voice
    // cannot be had or refuses the text.
    bool speak(const char* voice, const std::string& text, int speed, Pcm& out);

private:
    EspeakVoice();

    int m_rate = 0;
};

} // namespace sumire
