#include "cli/CheckCommand.h"

#include "cli/LayoutCheck.h"
#include "cli/OpenedBook.h"
#include "cli/ProgressLine.h"
#include "cli/QuestionNumber.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace sumire::cli {

namespace {

void print(const LayoutCheck::Problem& problem)
{
    if (problem.number > 0) {
        std::printf("%s: %s\n", QuestionNumber::of(problem.number - 1).c_str(), problem.message.c_str());
    } else {
        std::printf("問題集: %s\n", problem.message.c_str());
    }
}

// Reads every question, and finds the counts that cannot be: more right answers than times asked.
std::vector<LayoutCheck::Problem> readAll(EditBook& book)
{
    std::vector<LayoutCheck::Problem> problems;
    ProgressLine progress("検査中", static_cast<std::size_t>(book.count()));
    Question question;
    for (std::int32_t index = 0; index < book.count(); ++index) {
        progress.step(static_cast<std::size_t>(index));
        try {
            book.readQuestion(index, question);
        } catch (const Book::Error& error) {
            problems.push_back({index + 1, error.message});
        }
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
    std::optional<OpenedBook> opened;
    try {
        opened.emplace(arguments.positional()[0], OpenedBook::Access::Read);
    } catch (const Book::Error& error) {
        // The one fault of the layout that opening finds itself: the first question's segments not at 0.
        if (error.code != Book::IndexInvalid) {
            throw;
        }
        print({1, error.message});
        return 1;
    }
    EditBook& book = opened->book();
    const std::int32_t count = book.count();
    std::vector<LayoutCheck::Problem> problems = LayoutCheck(book.records(), opened->path()).run();
    const std::vector<LayoutCheck::Problem> unreadable = readAll(book);
    problems.insert(problems.end(), unreadable.begin(), unreadable.end());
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
