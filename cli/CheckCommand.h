#pragma once

#include "cli/Arguments.h"

namespace sumire::cli {

// Reads every question of a book and verifies the layout of its data files against its index, telling
// each problem with the number of the question it concerns.
class CheckCommand {
public:
    static int run(const Arguments& arguments);
};

} // namespace sumire::cli
