#pragma once

#include "cli/Arguments.h"

namespace sumire::cli {

// The commands that move books to and from the decks of other flash-card programs.
class DeckCommands {
public:
    static int importAnki(const Arguments& arguments);
};

} // namespace sumire::cli
