#pragma once

#include "book/Question.h"
#include "learning/BookFigures.h"
#include "learning/LearningRecord.h"
#include "learning/ScheduleFigures.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sumire {

class BookStore;
class ReviewScheduler;

// What the statistics of a book show, in the window as in the tool: its figures, the texts of its weakest
// questions and where its schedule stands. A record that cannot be read leaves the figures of the book's own
// counts, and says why.
struct BookStatistics {
    BookFigures figures;
    // None when the record could not be read.
    std::optional<ScheduleFigures> schedule;
    // The texts of figures.weakest(), in its order.
    std::vector<Question> weakQuestions;
    // The failure of the record, when it could not be read.
    std::optional<LearningRecord::Error> recordError;

    // What the window says of recordError: the failure, and that the figures of days are missing.
    std::optional<std::string> recordFault() const;

    // Reads the statistics of the open `book` at `time` (seconds since the epoch), its answers under `key` in
    // `record` scheduled by `scheduler`. Writes nothing. Raises the book's errors from reading texts.
    static BookStatistics read(BookStore& book, LearningRecord& record, const std::string& key,
                               const ReviewScheduler& scheduler, std::int64_t time);
};

} // namespace sumire
