#pragma once

#include "cli/Arguments.h"

namespace sumire::cli {

// `history BOOK --add FILE.csv`: answers added to the record from a CSV as `history --csv` writes it ("-" reads
// standard input). Every bad row is named with its line, and then nothing is added; a row recorded already is
// skipped, so that merging twice adds nothing.
class HistoryImport {
public:
    static int run(const Arguments& arguments);
};

} // namespace sumire::cli
