/*
 * Passes each call on to the engine that m_module supplies, and answers false when there is none,
 * just as when the engine itself fails.
 */
#include "speech/DeferredSpeechEngine.h"

namespace sumire {

DeferredSpeechEngine::DeferredSpeechEngine(std::string modulePath)
    : m_module(std::move(modulePath), kFactoryName, LoadedModule<SpeechEngine>::Unload::Never)
{
}

bool DeferredSpeechEngine::speak(Voice voice, const std::string& text, int speed, Pcm& out)
{
    // Asked for on each call; a null result leaves `out` untouched.
    SpeechEngine* real = m_module.object();
    return real != nullptr && real->speak(voice, text, speed, out);
}

bool DeferredSpeechEngine::pronounce(const std::string& text, std::string& katakana)
{
    SpeechEngine* real = m_module.object();
    return real != nullptr && real->pronounce(text, katakana);
}

} // namespace sumire
