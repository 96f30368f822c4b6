#pragma once

#include "cli/Arguments.h"

namespace sumire::cli {

// `export-anki`: a book written out as an Anki deck package, with its learning record as the review logs.
class AnkiExportCommand {
public:
    static int run(const Arguments& arguments);
};

} // namespace sumire::cli
