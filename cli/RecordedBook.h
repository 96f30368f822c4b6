#pragma once

#include "cli/Arguments.h"
#include "cli/OpenedBook.h"
#include "learning/LearningRecord.h"

#include <string>

namespace sumire::cli {

// The book named first on the command line, read-only, with the learning record of the program folder
// (--home, else the tool's own folder) and the book's key in it.
struct RecordedBook {
    explicit RecordedBook(const Arguments& arguments);

    OpenedBook opened;
    LearningRecord record;
    std::string key;
};

} // namespace sumire::cli
