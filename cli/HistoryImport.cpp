/*
 * Merges answers from a CSV into the learning record of a book. The input is read whole before the
 * book is opened, then its rows are matched to the book's questions. Bad rows are collected rather
 * than thrown one at a time, and the record is touched only when there are none.
 */
#include "cli/HistoryImport.h"

#include "cli/RecordedBook.h"
#include "cli/Report.h"
#include "cli/ToolError.h"
#include "learning/AnswerHistory.h"
#include "learning/RecordMatcher.h"
#include "platform/posix/File.h"
#include "platform/posix/SystemReason.h"

#include <string>

namespace sumire::cli {

namespace {

// Far more than a lifetime of answers (a line is some 30 bytes); a larger input is refused, not read.
constexpr std::size_t kLargestInput = 512u * 1024 * 1024;

std::string readInput(const std::string& path)
{
    std::string text;
    char chunk[65536];
    try {
        File file;
        if (path != "-") {
            file.open(path, File::Mode::Read);
        }
        // A read of 0 bytes ends the loop. For "-" the File stays unopened and standard input is
        // read instead.
        while (const std::size_t got =
                   path == "-" ? File::readStandardInput(chunk, sizeof chunk) : file.read(chunk, sizeof chunk)) {
            // Tested before appending, so the text never grows beyond the limit.
            if (text.size() + got > kLargestInput) {
                throw ToolError{path + ": 大きすぎて読めません (512 MB まで)"};
            }
            text.append(chunk, got);
        }
    } catch (const File::Failure& failure) {
        throw ToolError{path + ": 読み込めません: " + SystemReason::of(failure.error, false)};
    }
    return text;
}

} // namespace

int HistoryImport::run(const Arguments& arguments)
{
    // Dereferenced without a test: the caller must have checked that --add is given.
    const std::string path = *arguments.value("--add");
    const std::string text = readInput(path);
    RecordedBook book(arguments);
    RecordMatcher matcher = RecordMatcher::forBook(book.opened.book());
    const AnswerHistory::Reading reading = AnswerHistory::read(text, book.key, matcher);
    if (!reading.bad.empty()) {
        for (const AnswerHistory::BadRow& row : reading.bad) {
            Report::error(path + ":" + std::to_string(row.line) + ": " + row.reason);
        }
        throw ToolError{std::to_string(reading.bad.size()) + " 行を読めないため、解答を1件も追加しませんでした。"};
    }
    const std::size_t added = book.record.addAll(reading.answers);
    // With 100 rows of which 70 are new, 30 are reported as skipped.
    const std::size_t skipped = reading.answers.size() - added;
    book.opened.close();
    Report::done(std::to_string(added) + " 件の解答を学習の記録に追加しました。" +
                 (skipped > 0 ? "(記録済みの " + std::to_string(skipped) + " 件は飛ばしました。)" : ""));
    return 0;
}

} // namespace sumire::cli
