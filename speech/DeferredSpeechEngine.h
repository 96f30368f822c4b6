#pragma once

#include "speech/SpeechEngine.h"

#include <memory>
#include <string>

namespace sumire {

// The program's speech engine. The voices and the dictionary live in a module beside the program, which
// brings their libraries with it, so it is loaded with the first text spoken rather than at start-up. A module
// that cannot be loaded refuses every text, as no engine at all would.
class DeferredSpeechEngine : public SpeechEngine {
public:
    // The name of the module's one entry: `SpeechEngine* sumire_create_speech_engine()`.
    static constexpr const char* kFactoryName = "sumire_create_speech_engine";
    static constexpr const char* kModuleName = "sumire-speech.so";

    explicit DeferredSpeechEngine(std::string modulePath);
    ~DeferredSpeechEngine() override;
    DeferredSpeechEngine(const DeferredSpeechEngine&) = delete;
    DeferredSpeechEngine& operator=(const DeferredSpeechEngine&) = delete;

    bool speak(Voice voice, const std::string& text, int speed, Pcm& out) override;
    bool pronounce(const std::string& text, std::string& katakana) override;

    bool loaded() const { return m_engine != nullptr; }

private:
    SpeechEngine* engine();

    struct ModuleCloser {
        void operator()(void* module) const;
    };

    std::string m_modulePath;
    bool m_tried = false;
    std::unique_ptr<void, ModuleCloser> m_module;
    // Declared after the module, so the engine goes before the code behind it is unloaded.
    std::unique_ptr<SpeechEngine> m_engine;
};

} // namespace sumire
