/*
 * Opens a book for reading and gathers its problems in two passes, one over the layout of the data
 * files and one that reads every question. Both yield problems numbered from 1, with 0 for what
 * concerns the book as a whole. The two lists are joined, sorted by number and printed. The result
 * is 0 for a book without problems and 1 otherwise; errors not turned into a problem leave as
 * exceptions.
 */
#include "cli/CheckCommand.h"

#include "book/CompanionPaths.h"
#include "book/LayoutCheck.h"
#include "book/QuestionNumber.h"
#include "cli/OpenedBook.h"
#include "cli/ProgressLine.h"
#include "cli/SystemMessage.h"
#include "content/Cp932.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace sumire::cli {

namespace {

void print(const LayoutCheck::Problem& problem)
{
    // Problem numbers start at 1 but QuestionNumber::of is given an index from 0, hence the
    // subtraction. Number 0 names no question.
    if (problem.number > 0) {
        std::printf("%s: %s\n", QuestionNumber::of(problem.number - 1).c_str(), problem.message.c_str());
    } else {
        std::printf("問題集: %s\n", problem.message.c_str());
    }
}

// The layout of the four data files, each opened for reading without a lock: the book is held open.
std::vector<LayoutCheck::Problem> layoutProblems(std::span<const IndexRecord> records, const std::string& indexPath)
{
    LayoutCheck check(records);
    // Kept apart from the problems that the check collects itself, and appended to them at the
    // end.
    std::vector<LayoutCheck::Problem> unreadable;
    const auto paths = companionPaths(indexPath);
    for (const DataFile kind : kDataFiles) {
        const std::string& path = paths[static_cast<std::size_t>(kind)];
        try {
            File file(path, File::Mode::Read);
            check.checkFile(kind, file, file.length());
        } catch (const File::Failure& failure) {
            // The loop goes on after a failure, so one file that cannot be read does not hide the
            // problems of the others.
            unreadable.push_back({0, std::string(LayoutCheck::fileName(kind)) + " " + path + " を" +
                                         SystemMessage::reading(failure.error)});
        }
    }
    std::vector<LayoutCheck::Problem> problems = check.problems();
    problems.insert(problems.end(), unreadable.begin(), unreadable.end());
    return problems;
}

// The texts and URLs of `side` whose bytes are no cp932, which every reader of a book expects.
void checkEncoding(const QuestionSide& side, const char* sideName, std::int32_t number,
                   std::vector<LayoutCheck::Problem>& problems)
{
    // A side without a text passes, as there is nothing to verify.
    if (side.text && !Cp932::isCp932(side.text->text())) {
        problems.push_back({number, std::string(sideName) + "の文章が cp932 の文字として正しくありません。"});
    }
    if (side.supple && !Cp932::isCp932(side.supple->url())) {
        problems.push_back({number, std::string(sideName) + "の URL が cp932 の文字として正しくありません。"});
    }
}

// Reads every question, and finds the counts that cannot be: more right answers than times asked.
std::vector<LayoutCheck::Problem> readAll(EditBook& book)
{
    std::vector<LayoutCheck::Problem> problems;
    ProgressLine progress("検査中", static_cast<std::size_t>(book.count()));
    // One object serves all questions, each read into it in turn.
    Question question;
    for (std::int32_t index = 0; index < book.count(); ++index) {
        // Given the number of questions already finished, so the first step reports 0.
        progress.step(static_cast<std::size_t>(index));
        try {
            book.readQuestion(index, question);
            checkEncoding(question.questionSide, "問題側", index + 1, problems);
            checkEncoding(question.answerSide, "答え側", index + 1, problems);
        } catch (const Book::Error& error) {
            // A failed read skips the encoding checks of this question, but the loop continues
            // with its counts and then the next question.
            problems.push_back({index + 1, error.message});
        }
        // The counts come from the index record and not from the question just read, so they are
        // compared even when reading failed. Equal counts are fine; 5 right out of 3 asked is
        // reported.
        const IndexRecord& record = book.records()[static_cast<std::size_t>(index)];
        if (record.rightCount > record.askedCount) {
            problems.push_back({index + 1, "正解数 (" + std::to_string(record.rightCount) + ") が出題数 (" +
                                               std::to_string(record.askedCount) + ") より大きくなっています。"});
        }
    }
    return problems;
}

} // namespace

int CheckCommand::run(const Arguments& arguments)
{
    arguments.expectPositional(1, 1);
    // Optional, so that the book can be opened inside the try block and still be used after it.
    std::optional<OpenedBook> opened;
    try {
        opened.emplace(arguments.positional()[0], OpenedBook::Access::Read);
    } catch (const Book::Error& error) {
        // The one fault of the layout that opening finds itself: the first question's segments not at 0.
        if (error.kind() != Book::IndexInvalid) {
            throw;
        }
        // Nothing else can be checked without an open book, so this is the only problem printed.
        print({1, error.message});
        return 1;
    }
    EditBook& book = opened->book();
    const std::int32_t count = book.count();
    // The records come from the open book, so both passes run before it is closed.
    std::vector<LayoutCheck::Problem> problems = layoutProblems(book.records(), opened->path());
    const std::vector<LayoutCheck::Problem> unreadable = readAll(book);
    problems.insert(problems.end(), unreadable.begin(), unreadable.end());
    // Stability keeps layout problems ahead of reading problems for the same question. Layout
    // numbers 0 and 3 with reading numbers 1 and 3 print as 0, 1, 3 from the layout, 3 from
    // reading.
    std::stable_sort(problems.begin(), problems.end(),
                     [](const auto& a, const auto& b) { return a.number < b.number; });
    for (const LayoutCheck::Problem& problem : problems) {
        print(problem);
    }
    opened->close();
    if (!problems.empty()) {
        return 1;
    }
    std::printf("誤りはありません (問題数 %d)。\n", count);
    return 0;
}

} // namespace sumire::cli
