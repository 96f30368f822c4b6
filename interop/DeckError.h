#pragma once

#include "platform/posix/File.h"
#include "storage/Error.h"

#include <cstdint>

namespace sumire {

enum class DeckErrorCode : std::int32_t {
    NotZip = 0,
    Unreadable = 1,
    UnsafeName = 2,
    TooLarge = 3,
    TooCompressed = 4,
    NoCollection = 5,
    DamagedEntry = 6,
    DamagedCollection = 7,
    UnknownVersion = 8,
    ScratchFailed = 9,
    GroupMissing = 10,
    Count
};
const char* messageOf(DeckErrorCode code);

// What stops the reading of a deck of another program: the package, the collection inside it or the text of
// its cards. Its cause names the entry inside the deck the fault is in, when it is one entry's, and the system's
// reason a file was refused with; the tool and the windows name the deck file before the sentence.
struct DeckError : ErrorOf<DeckErrorCode> {
    using enum DeckErrorCode;
    using ErrorOf::ErrorOf;

    // ScratchFailed for the scratch file the system refused to write.
    static DeckError scratchFailed(const File::Failure& failure);
};

} // namespace sumire
