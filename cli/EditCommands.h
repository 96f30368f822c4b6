#pragma once

#include "cli/Arguments.h"

namespace sumire::cli {

// The commands that create a book or change its questions. Everything a command is given is checked and
// loaded before the book is opened, so a refused command leaves the book as it was.
class EditCommands {
public:
    static int newBook(const Arguments& arguments);
    static int add(const Arguments& arguments);
    static int change(const Arguments& arguments);
    static int remove(const Arguments& arguments);
    static int reset(const Arguments& arguments);
};

} // namespace sumire::cli
