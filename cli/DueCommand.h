#pragma once

#include "cli/Arguments.h"

namespace sumire::cli {

// `due BOOK`: where every question stands in its schedule of reviews at a time, now or --at's, and how much is
// due, from the learning record; it writes nothing.
class DueCommand {
public:
    static int run(const Arguments& arguments);
};

} // namespace sumire::cli
