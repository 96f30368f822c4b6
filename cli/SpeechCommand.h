#pragma once

#include "cli/Arguments.h"

namespace sumire::cli {

// speak: the speech of a book's texts stored as the sounds of its sides, through the core's BookSpeech.
class SpeechCommand {
public:
    static int speak(const Arguments& arguments);
};

} // namespace sumire::cli
