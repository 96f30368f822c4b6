#pragma once

#include <string_view>

namespace sumire {

// Whether a sound's bytes may be handed to libsndfile. libsndfile 1.2.0 keeps the memory of a Vorbis stream's
// setup, some 6 KB, for every Ogg Vorbis file it fails to open, so that a deck of many broken ones would grow an
// import without bound. An Ogg file is let through only when its first stream is not Vorbis or its three Vorbis
// headers parse, and a file with an ID3 tag in front only when nothing in it could start a Vorbis stream.
class OggVorbisGuard {
public:
    static bool admits(std::string_view bytes);
};

} // namespace sumire
