#pragma once

#include "learning/BookFigures.h"

#include <QString>

#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace sumire {

class LearningRecord;

// What the statistics window shows of one book, read from the book and its record before the window opens.
struct StatisticsContent {
    BookFigures figures;
    // The question texts of figures.weakest(), in its order.
    std::vector<QString> weakTexts;
    QString bookName;
    // Why the record could not be read, when it could not.
    QString recordFault;

    // Reads the figures of the open `book` (a QuizBook or an EditBook). A record that cannot be read leaves the
    // figures of the book's counts; a book that cannot be read is a warning, and nothing is read.
    template <typename OpenBook>
    static std::optional<StatisticsContent> read(OpenBook& book, LearningRecord& record, const std::string& key,
                                                 QWidget* parent);
};

} // namespace sumire
