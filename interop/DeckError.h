#pragma once

#include "storage/Error.h"

#include <cstdint>
#include <string>

namespace sumire {

// What stops the reading of a deck of another program: the package, the collection inside it or the text of
// its cards. The tool and the windows name the deck file before the message.
struct DeckError : Error {
    enum Code : std::int32_t {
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
    };

    explicit DeckError(std::int32_t code, std::string entry = {}, int reason = 0);

    // The entry inside the deck the fault is in, when it is one entry's; empty otherwise.
    std::string entry;
    // For Unreadable and ScratchFailed: the system's error number, 0 when there is none.
    int reason = 0;
};

} // namespace sumire
