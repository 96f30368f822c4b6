#pragma once

#include "cli/Arguments.h"

namespace sumire::cli {

// The commands that read the learning record of a book: its figures and its answers one by one. The record is
// the one of the program folder the tool stands in, as the program finds its own, or of the folder --home names.
class LearningCommands {
public:
    static int stats(const Arguments& arguments);
    static int history(const Arguments& arguments);
};

} // namespace sumire::cli
