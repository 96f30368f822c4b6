#include "speech/DeferredSpeechEngine.h"

#include <dlfcn.h>

namespace sumire {

void DeferredSpeechEngine::ModuleCloser::operator()(void* module) const
{
    ::dlclose(module);
}

DeferredSpeechEngine::DeferredSpeechEngine(std::string modulePath) : m_modulePath(std::move(modulePath)) {}

DeferredSpeechEngine::~DeferredSpeechEngine() = default;

SpeechEngine* DeferredSpeechEngine::engine()
{
    if (!m_tried) {
        m_tried = true;
        // Never unloaded: eSpeak NG cannot be stopped once started (EspeakVoice).
        m_module.reset(::dlopen(m_modulePath.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE));
        if (m_module) {
            using Factory = SpeechEngine* (*)();
            if (auto factory = reinterpret_cast<Factory>(::dlsym(m_module.get(), kFactoryName))) {
                m_engine.reset(factory());
            }
        }
    }
    return m_engine.get();
}

bool DeferredSpeechEngine::speak(Voice voice, const std::string& text, int speed, Pcm& out)
{
    SpeechEngine* real = engine();
    return real != nullptr && real->speak(voice, text, speed, out);
}

bool DeferredSpeechEngine::pronounce(const std::string& text, std::string& katakana)
{
    SpeechEngine* real = engine();
    return real != nullptr && real->pronounce(text, katakana);
}

} // namespace sumire
