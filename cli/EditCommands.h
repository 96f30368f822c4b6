#pragma once

#include "cli/Arguments.h"

namespace sumire::cli {

// The commands that create a book or change its questions.
class EditCommands {
public:
    static int newBook(const Arguments& arguments);
};

} // namespace sumire::cli
