#pragma once

#include "speech/SpeechEngine.h"

#include <cstddef>
#include <string>

namespace sumire::test {

// Voices for tests that need speech but not its sound: a tone of 10 ms a byte of text, the pronunciation
// the text itself. Installed while it lives; it can refuse the text it is given as the N-th.
class ToneSpeech : public SpeechEngine {
public:
    ToneSpeech();
    ~ToneSpeech() override;
    ToneSpeech(const ToneSpeech&) = delete;
    ToneSpeech& operator=(const ToneSpeech&) = delete;

    bool speak(Voice voice, const std::string& text, int speed, Pcm& out) override;
    bool pronounce(const std::string& text, std::string& katakana) override;

    // 1 refuses the next text.
    void refuseText(std::size_t n) { m_refused = m_spoken + n; }
    std::size_t spoken() const { return m_spoken; }

private:
    std::size_t m_spoken = 0;
    std::size_t m_refused = 0;
};

} // namespace sumire::test
