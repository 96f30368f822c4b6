#pragma once

#include "platform/posix/LoadedModule.h"
#include "speech/SpeechEngine.h"

#include <string>

namespace sumire {

// The program's speech engine. The voices and the dictionary live in a module beside the program, which
// brings their libraries with it, so it is loaded with the first text spoken rather than at start-up. A module
// that cannot be loaded refuses every text, as no engine at all would. It is never unloaded: eSpeak NG cannot be
// stopped once started.
class DeferredSpeechEngine : public SpeechEngine {
public:
    // The name of the module's one entry: `SpeechEngine* sumire_create_speech_engine()`.
    static constexpr const char* kFactoryName = "sumire_create_speech_engine";
    static constexpr const char* kModuleName = "sumire-speech.so";

    explicit DeferredSpeechEngine(std::string modulePath);
    DeferredSpeechEngine(const DeferredSpeechEngine&) = delete;
    DeferredSpeechEngine& operator=(const DeferredSpeechEngine&) = delete;

    bool speak(Voice voice, const std::string& text, int speed, Pcm& out) override;
    bool pronounce(const std::string& text, std::string& katakana) override;

    bool loaded() const { return m_module.loadedObject() != nullptr; }

private:
    LoadedModule<SpeechEngine> m_module;
};

} // namespace sumire
