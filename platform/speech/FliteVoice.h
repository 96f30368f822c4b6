#pragma once

#include "speech/Pcm.h"

#include <string>

struct cst_voice_struct;

namespace sumire {

// Flite's US English voice cmu_us_slt. The voice is a library of its own, loaded with the first text, so
// that a system without it falls back on another English voice.
class FliteVoice {
public:
    FliteVoice();
    ~FliteVoice();
    FliteVoice(const FliteVoice&) = delete;
    FliteVoice& operator=(const FliteVoice&) = delete;

    bool loaded() const { return m_voice != nullptr; }
    // Appends the speech of ASCII-ish `text` at `speed` percent; false when nothing came of it.
    bool speak(const std::string& text, int speed, Pcm& out);

private:
    bool speakPiece(const std::string& text, Pcm& out);

    void* m_library = nullptr;
    cst_voice_struct* m_voice = nullptr;
};

} // namespace sumire
