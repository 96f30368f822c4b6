#pragma once

#include "book/IndexRecord.h"
#include "platform/posix/File.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace sumire {

// Verifies that a book's data files are laid out as its index says: in each file, for question after
// question, the question side's segment and then the answer side's, each starting where the one before
// ends, the first at 0, and the last ending at the end of the file. Segments are measured by their own
// length words. The check of a whole book and the check before an edit are the same: an edit checks from
// the record it rewrites on, so that a damaged book is refused before its damage can spread.
class LayoutCheck {
public:
    struct Problem {
        // 1-based; 0 for a problem of the file as a whole.
        std::int32_t number;
        std::string message;
    };

    explicit LayoutCheck(std::span<const IndexRecord> records);

    // Checks the data file of `kind`, open as `file` and `length` bytes long, from record `first` on: the
    // segments from the answer side of the record before it (from the start for the first) to the end of
    // the file. Adds what it finds to problems(); lets File::Failure through.
    void checkFile(DataFile kind, File& file, std::uint64_t length, std::int32_t first = 0);
    const std::vector<Problem>& problems() const { return m_problems; }

    // How the messages name the data file of `kind`: "問題ファイル (.Q_A)" and so on.
    static const char* fileName(DataFile kind);

private:
    // Segment k is the question side of record k / 2 for even k, its answer side for odd k.
    std::uint32_t segmentOffset(DataFile kind, std::size_t k) const;

    std::span<const IndexRecord> m_records;
    std::vector<Problem> m_problems;
};

} // namespace sumire
