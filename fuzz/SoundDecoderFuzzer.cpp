#include "interop/SoundDecoder.h"

#include <string_view>

// A deck's sound as the Anki import hands it over: the bytes of the zip member, decoded in memory by libsndfile, with
// a limit a run can reach quickly.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace sumire;
    SoundDecoder::Outcome outcome = SoundDecoder::Outcome::NotSound;
    SoundDecoder::decode(std::string_view(reinterpret_cast<const char*>(data), size), outcome, 1 << 20);
    return 0;
}
