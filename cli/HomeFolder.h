#pragma once

#include "cli/Arguments.h"
#include "library/ProgramFolder.h"

namespace sumire::cli {

// The program folder the tool works in: the one it stands in, as the program finds its own, or the one --home names.
class HomeFolder {
public:
    static ProgramFolder of(const Arguments& arguments);
};

} // namespace sumire::cli
