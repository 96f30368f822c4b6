#pragma once

#include "content/Sound.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace sumire {

// A deck's sound (MP3, Ogg Vorbis, Opus, FLAC, WAV and what else libsndfile reads) as the 16-bit PCM WAV a book
// holds, decoded from the file's bytes in memory into the sound's own memory, never past a book's largest sound.
class SoundDecoder {
public:
    enum class Outcome { Decoded, NotSound, TooLarge };

    // The sound in `bytes`, a whole file, or nothing with the reason in `outcome`. Decoding stops as soon as the
    // WAV would pass `limit` bytes.
    static std::unique_ptr<Sound> decode(std::string_view bytes, Outcome& outcome,
                                         std::uint64_t limit = Sound::kMaxSize);
};

} // namespace sumire
