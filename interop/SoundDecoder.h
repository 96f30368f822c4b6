#pragma once

#include "content/Sound.h"

#include <cstdint>
#include <memory>
#include <string>

namespace sumire {

// A deck's sound (MP3, Ogg Vorbis, Opus, FLAC, WAV and what else libsndfile reads) as the 16-bit PCM WAV a book
// holds, decoded from a file of ours through a temporary file, never past a book's largest sound.
class SoundDecoder {
public:
    enum class Outcome { Decoded, NotSound, TooLarge };

    // The sound in `path`, or nothing with the reason in `outcome`. Raises File::Failure when the temporary
    // file cannot be written.
    static std::unique_ptr<Sound> decode(const std::string& path, Outcome& outcome,
                                         std::uint64_t limit = Sound::kMaxSize);
};

} // namespace sumire
