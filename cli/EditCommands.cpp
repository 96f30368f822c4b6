/*
 * Creates a book, or adds, changes, deletes and resets questions in an existing one. The editing
 * commands open the book, work on it through the EditBook, close it, and report only after the
 * close has returned. Question numbers can be turned into indices only by the opened book, so they
 * are resolved after opening but before the edit itself.
 */
#include "cli/EditCommands.h"

#include "book/QuestionNumber.h"
#include "cli/BookPath.h"
#include "cli/ContentOptions.h"
#include "cli/OpenedBook.h"
#include "cli/Report.h"
#include "cli/SystemMessage.h"
#include "cli/ToolError.h"
#include "library/Library.h"
#include "platform/posix/File.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>

namespace sumire::cli {

namespace {

// Why no book can be created in `directory`: the system's reason for a folder that is missing or takes no
// new file, or a file of the book's names that stands in the way.
std::string whyNotCreated(const std::string& directory)
{
    // With an error code the test does not throw, and a folder that cannot be examined counts as
    // missing.
    std::error_code error;
    if (!std::filesystem::is_directory(directory, error)) {
        return "フォルダ " + directory + " がありません";
    }
    try {
        // Making a real file and removing it gets the system's own answer, which also covers
        // causes that permission bits do not show, such as a read-only file system.
        std::string probe;
        File::createTemporary(probe, directory).close();
        File::remove(probe);
    } catch (const File::Failure& failure) {
        return SystemMessage::reason(failure.error, true);
    }
    // Reached only when the folder exists and has just taken a new file.
    return "同じ名前の .Q_A .FIG .SND .ETC のどれかが、ファイルでないものとして既にあります";
}

} // namespace

int EditCommands::newBook(const Arguments& arguments)
{
    arguments.expectPositional(1, 1);
    const std::string& path = BookPath::checked(arguments.positional()[0]);
    const std::string directory = BookPath::directory(path);
    // The library creates the five files, and nothing outside the directory it is given.
    std::string created;
    try {
        created = Library(directory).createBook(directory, BookPath::name(path));
    } catch (const Library::Error& error) {
        // Only this kind is worth probing the folder for; the other kinds already carry their
        // reason.
        if (error.kind() != Library::BookNotCreated) {
            throw ToolError{path + ": " + error.message};
        }
        throw ToolError{path + ": 問題集を作れません (" + whyNotCreated(directory) + ")。"};
    }
    // A name typed without a folder is answered without one, so the directory is cut from the
    // front of the created path.
    if (path.find('/') == std::string::npos) {
        created.erase(0, directory.size());
    }
    if (!Report::quiet()) {
        std::printf("%s\n", created.c_str());
    }
    return 0;
}

int EditCommands::add(const Arguments& arguments)
{
    arguments.expectPositional(1, 1);
    const std::string& path = BookPath::checked(arguments.positional()[0]);
    if (!arguments.has("--question") || !arguments.has("--answer")) {
        throw ToolError::usage("--question と --answer を指定してください (文章がなければ空の文字列)。");
    }
    ContentOptions contents(arguments);
    Question question;
    contents.moveInto(question);

    OpenedBook opened(path);
    opened.book().add(question);
    // The count after adding serves as the new question's number: 10 questions before give 11.
    const std::int32_t number = opened.book().count();
    opened.close();
    if (!Report::quiet()) {
        std::printf("%d\n", number);
    }
    return 0;
}

int EditCommands::change(const Arguments& arguments)
{
    arguments.expectPositional(2, 2);
    const std::string& path = BookPath::checked(arguments.positional()[0]);
    ContentOptions contents(arguments);
    if (contents.given() == 0) {
        throw ToolError::usage("変える内容をオプションで指定してください。");
    }

    OpenedBook opened(path);
    const std::int32_t index = opened.index(arguments.positional()[1]);
    EditQuestion& question = opened.book().select(index);
    contents.moveInto(question);
    // The mask says which contents the options gave, and must be set before change() is called.
    question.changeMask = contents.given();
    opened.book().change();
    opened.close();
    Report::done(QuestionNumber::of(index) + "を変更しました。");
    return 0;
}

int EditCommands::remove(const Arguments& arguments)
{
    arguments.expectPositional(2, 2);
    OpenedBook opened(arguments.positional()[0]);
    const std::int32_t index = opened.index(arguments.positional()[1]);
    // remove() takes no index: it works on the selected question, so the selection has to come
    // first.
    opened.book().select(index);
    opened.book().remove();
    const std::int32_t left = opened.book().count();
    opened.close();
    Report::done(QuestionNumber::of(index) + "を削除しました (問題数 " + std::to_string(left) + ")。");
    return 0;
}

int EditCommands::reset(const Arguments& arguments)
{
    arguments.expectPositional(1, SIZE_MAX);
    const bool all = arguments.has("--all");
    // True when both are given or neither is. The first positional is the book, so numbers are
    // present only from a size of 2.
    if (all == (arguments.positional().size() > 1)) {
        throw ToolError::usage("問題番号か --all のどちらか一方を指定してください。");
    }
    OpenedBook opened(arguments.positional()[0]);
    std::vector<std::int32_t> indices;
    if (all) {
        indices = opened.allIndices();
    } else {
        // The numbers are all resolved before any count is reset, so a number that raises leaves
        // the counts alone.
        for (std::size_t i = 1; i < arguments.positional().size(); ++i) {
            indices.push_back(opened.index(arguments.positional()[i]));
        }
    }
    opened.book().resetCounts(indices);
    opened.close();
    Report::done(std::to_string(indices.size()) + " 問の出題数と正解数を 0 にしました。");
    return 0;
}

} // namespace sumire::cli
