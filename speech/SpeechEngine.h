#pragma once

#include "speech/Pcm.h"

#include <string>

namespace sumire {

// The voices behind the speech of a text: an English voice, a Japanese voice that reads katakana, and a
// dictionary that gives the katakana pronunciation of Japanese. The program installs the real engines at
// start-up; until then, and in tests that install none, every text is refused.
class SpeechEngine {
public:
    enum class Voice { English, Japanese };

    virtual ~SpeechEngine() = default;

    // Appends the speech of UTF-8 `text` by `voice` to `out`, at `speed` percent of the voice's own pace.
    // False when the voice cannot be had or refuses the text.
    virtual bool speak(Voice voice, const std::string& text, int speed, Pcm& out) = 0;
    // The pronunciation of Japanese UTF-8 `text` in katakana, as it is spoken (キョーワ for 今日は). False when
    // the dictionary cannot be had.
    virtual bool pronounce(const std::string& text, std::string& katakana) = 0;

    // The process-wide engine; null restores the default that refuses everything. The caller keeps
    // ownership and uninstalls the engine before destroying it.
    static void install(SpeechEngine* engine);
    static SpeechEngine& instance();
};

} // namespace sumire
