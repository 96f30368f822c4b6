#pragma once

#include "learning/RecordedAnswer.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace sumire {

class RecordMatcher;

// Answers brought into the record from the CSV that `history --csv` writes: time,number,direction,right, a header
// line optional, so that a record can be moved, merged or brought from elsewhere.
class AnswerHistory {
public:
    static constexpr std::string_view kHeader = "time,number,direction,right";

    struct BadRow {
        std::size_t line = 0;
        std::string reason;

        bool operator==(const BadRow&) const = default;
    };
    struct Reading {
        std::vector<RecordedAnswer> answers;
        // Every row that cannot be taken, by its line; none of the answers is to be added then.
        std::vector<BadRow> bad;
    };

    // The rows of `text`, each an answer to the question at its number in the book `key` as it is now, named by
    // the digest of its texts that `matcher` reads. Times are local times.
    static Reading read(std::string_view text, const std::string& key, RecordMatcher& matcher);
};

} // namespace sumire
