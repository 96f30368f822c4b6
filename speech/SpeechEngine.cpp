/*
 * Keeps the process-wide engine behind a pointer that is never null, starting at one that refuses
 * every request, so callers of instance() need no check.
 */
#include "speech/SpeechEngine.h"

namespace sumire {

namespace {

class NoSpeech : public SpeechEngine {
public:
    bool speak(Voice, const std::string&, int, Pcm&) override { return false; }
    bool pronounce(const std::string&, std::string&) override { return false; }
};

NoSpeech g_noSpeech;
SpeechEngine* g_engine = &g_noSpeech;

} // namespace

void SpeechEngine::install(SpeechEngine* engine)
{
    g_engine = engine != nullptr ? engine : &g_noSpeech;
}

SpeechEngine& SpeechEngine::instance()
{
    return *g_engine;
}

} // namespace sumire
