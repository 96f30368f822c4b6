#pragma once

#include "content/Sound.h"
#include "speech/OpenJTalk.h"
#include "speech/Pcm.h"
#include "storage/Error.h"

#include <optional>
#include <string_view>

namespace sumire {

// The speech of a side's text, made as a WAV recording like any other: Latin script by the English voice,
// Japanese by Open JTalk where it has a voice, else by the Japanese voice reading the pronunciation that the
// dictionary gives, a text of both in runs. Only the first kMaxCharacters characters are spoken, so that a
// long text takes bounded time and memory.
class Speaker {
public:
    enum class Code : std::int32_t { NothingToSay = 0, NoVoice = 1, Count };
    using enum Code;
    friend const char* messageOf(Code code);
    using Error = ErrorOf<Code>;

    static constexpr std::size_t kMaxCharacters = 2000;
    // The pace, in percent of each voice's own.
    static constexpr int kNormalSpeed = 100;
    static constexpr int kSlowest = 50;
    static constexpr int kFastest = 200;

    // At `speed` percent (clamped to the range above), with Open JTalk for Japanese when it is given.
    explicit Speaker(int speed = kNormalSpeed, std::optional<OpenJTalk> openJTalk = OpenJTalk::find());

    // The recording of a text as a book holds it (cp932); raises Error, NothingToSay for a text of nothing
    // but spaces and signs.
    Sound speak(std::string_view cp932) const;
    // The same for UTF-8 text, as samples.
    Pcm speakUtf8(std::string_view utf8) const;

private:
    void speakJapanese(const std::string& text, Pcm& out) const;

    int m_speed;
    std::optional<OpenJTalk> m_openJTalk;
};

} // namespace sumire
