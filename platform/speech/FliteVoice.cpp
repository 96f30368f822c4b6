/*
 * Speaks text with a Flite voice that is looked up in a shared library at run time. The
 * constructor loads the library and registers the voice, speak() cuts the text into pieces, and
 * speakPiece() turns each into mono samples appended to the caller's Pcm. The destructor undoes
 * the set-up in reverse.
 */
#include "platform/speech/FliteVoice.h"

#include <dlfcn.h>

#include <algorithm>

extern "C" {
#include <flite/flite.h>
}

namespace sumire {

namespace {

constexpr const char* kVoiceLibrary = "libflite_cmu_us_slt.so.1";
constexpr const char* kRegister = "register_cmu_us_slt";
constexpr const char* kUnregister = "unregister_cmu_us_slt";
// Flite holds the tracks of a whole text in memory, some 150 kB for each character of spelt-out letters: a long
// text is spoken in pieces of at most this many bytes, cut after a space where there is one.
constexpr std::size_t kPiece = 200;

} // namespace

FliteVoice::FliteVoice()
{
    flite_init();
    m_library = ::dlopen(kVoiceLibrary, RTLD_NOW | RTLD_LOCAL);
    if (m_library == nullptr) {
        return;
    }
    using Register = cst_voice* (*)(const char*);
    if (auto registerVoice = reinterpret_cast<Register>(::dlsym(m_library, kRegister))) {
        m_voice = registerVoice(nullptr);
    }
}

FliteVoice::~FliteVoice()
{
    // The voice goes first: its unregister function lives in the library that is closed below.
    if (m_voice != nullptr) {
        using Unregister = void (*)(cst_voice*);
        if (auto unregisterVoice = reinterpret_cast<Unregister>(::dlsym(m_library, kUnregister))) {
            unregisterVoice(m_voice);
        }
    }
    if (m_library != nullptr) {
        ::dlclose(m_library);
    }
}

bool FliteVoice::speak(const std::string& text, int speed, Pcm& out)
{
    if (m_voice == nullptr) {
        return false;
    }
    // Stretch is the inverse of speed: 200 percent gives 0.5, half the duration.
    feat_set_float(m_voice->features, "duration_stretch", 100.0F / static_cast<float>(speed));
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = std::min(text.size(), start + kPiece);
        if (end < text.size()) {
            // The search starts at the piece's last byte, so the cut stays within the limit: with
            // start 0 and the last space at 195, the piece ends at 196 and keeps the space. With
            // no space after start, it ends at 200.
            const std::size_t space = text.rfind(' ', end - 1);
            end = space != std::string::npos && space > start ? space + 1 : end;
        }
        if (!speakPiece(text.substr(start, end - start), out)) {
            return false;
        }
        start = end;
    }
    return true;
}

bool FliteVoice::speakPiece(const std::string& text, Pcm& out)
{
    cst_wave* wave = flite_text_to_wave(text.c_str(), m_voice);
    if (wave == nullptr) {
        return false;
    }
    Pcm spoken;
    spoken.rate = wave->sample_rate;
    const int channels = wave->num_channels > 0 ? wave->num_channels : 1;
    for (int i = 0; i < wave->num_samples; ++i) {
        // Samples of the channels are interleaved; only the first channel's are kept.
        spoken.samples.push_back(wave->samples[i * channels]);
    }
    delete_wave(wave);
    out.append(spoken);
    return true;
}

} // namespace sumire
