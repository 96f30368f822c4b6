#pragma once

#include "speech/Pcm.h"

#include <optional>
#include <string>

namespace sumire {

// Open JTalk, which reads Japanese better than any voice we link, but only as a program and only with an HTS
// voice that the user adds. It is run with an argument list, the text in a private temporary file.
class OpenJTalk {
public:
    static constexpr const char* kProgram = "/usr/bin/open_jtalk";
    static constexpr const char* kVoiceDirectory = "/usr/share/hts-voice";
    static constexpr const char* kDictionary = "/var/lib/mecab/dic/open-jtalk/naist-jdic";

    OpenJTalk(std::string program, std::string voice, std::string dictionary);

    // The program with the first voice (by name) in the voice directory or a folder of it, when the
    // program, a voice and the dictionary are all there.
    static std::optional<OpenJTalk> find(const std::string& program = kProgram,
                                         const std::string& voiceDirectory = kVoiceDirectory,
                                         const std::string& dictionary = kDictionary);

    // The speech of UTF-8 `text` at `speed` percent; nothing when the program fails, as with a damaged voice.
    std::optional<Pcm> speak(const std::string& text, int speed) const;

    const std::string& voice() const { return m_voice; }

private:
    std::string m_program;
    std::string m_voice;
    std::string m_dictionary;
};

} // namespace sumire
