#pragma once

#include "book/IndexRecord.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace sumire::cli {

// Verifies that a book's four data files are laid out as its index says: in each file, for question after
// question, the question side's segment and then the answer side's, each starting where the one before
// ends, the first at 0, and the last ending at the end of the file. Segments are measured by their own
// length words.
class LayoutCheck {
public:
    struct Problem {
        // 1-based; 0 for a problem of the file as a whole.
        std::int32_t number;
        std::string message;
    };

    // `records` are the book's records, `indexPath` names its index file. The data files are opened for
    // reading without a lock: the caller holds the book open.
    LayoutCheck(std::span<const IndexRecord> records, const std::string& indexPath);

    std::vector<Problem> run();

private:
    void checkFile(DataFile kind, const std::string& path);

    std::span<const IndexRecord> m_records;
    std::string m_indexPath;
    std::vector<Problem> m_problems;
};

} // namespace sumire::cli
