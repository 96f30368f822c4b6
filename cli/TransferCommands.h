#pragma once

#include "cli/Arguments.h"

namespace sumire::cli {

// The commands that move questions between a book and text files: the export of the question management,
// and the import of such a file or of a tab-separated list.
class TransferCommands {
public:
    static int exportBook(const Arguments& arguments);
    static int importFile(const Arguments& arguments);
};

} // namespace sumire::cli
