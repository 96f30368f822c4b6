#include "cli/CheckCommand.h"

#include "cli/LayoutCheck.h"
#include "cli/OpenedBook.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace sumire::cli {

namespace {

void print(const LayoutCheck::Problem& problem)
{
    if (problem.number > 0) {
        std::printf("問題 %d: %s\n", problem.number, problem.message.c_str());
    } else {
        std::printf("問題集: %s\n", problem.message.c_str());
    }
}

std::vector<LayoutCheck::Problem> readAll(EditBook& book)
{
    std::vector<LayoutCheck::Problem> problems;
    Question question;
    for (std::int32_t index = 0; index < book.count(); ++index) {
        try {
            book.readQuestion(index, question);
        } catch (const Book::Error& error) {
            problems.push_back({index + 1, error.message});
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
