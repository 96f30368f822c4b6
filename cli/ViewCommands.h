#pragma once

#include "cli/Arguments.h"

namespace sumire::cli {

// The commands that show a book's questions without changing them.
class ViewCommands {
public:
    static int list(const Arguments& arguments);
    static int show(const Arguments& arguments);
};

} // namespace sumire::cli
