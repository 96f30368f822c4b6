/*
 * Checks the command line, opens the book for editing, has BookSpeech fill its sides with sound
 * and reports how many were done. The book is also the sink for notices raised on the way.
 */
#include "cli/SpeechCommand.h"

#include "book/BookSpeech.h"
#include "cli/BookPath.h"
#include "cli/OpenedBook.h"
#include "cli/ProgressLine.h"
#include "cli/Report.h"
#include "cli/ToolError.h"

namespace sumire::cli {

namespace {

BookSpeech::Sides sidesNamed(const std::optional<std::string>& name)
{
    // Leaving --side out means the same as both.
    if (!name || *name == "both") {
        return BookSpeech::Sides::Both;
    }
    if (*name == "question") {
        return BookSpeech::Sides::Question;
    }
    if (*name == "answer") {
        return BookSpeech::Sides::Answer;
    }
    throw ToolError::usage("--side には question、answer、both のどれかを指定してください: " + *name);
}

} // namespace

int SpeechCommand::speak(const Arguments& arguments)
{
    arguments.expectPositional(1, 1);
    const std::string& path = BookPath::checked(arguments.positional()[0]);
    const BookSpeech::Sides sides = sidesNamed(arguments.value("--side"));
    OpenedBook opened(path);
    std::size_t spoken = 0;
    {
        // The inner block ends the progress line before close() or the report prints anything.
        ProgressLine progress("読み上げ中", static_cast<std::size_t>(opened.book().count()));
        spoken = BookSpeech::speak(opened.book(), Speaker(), sides, arguments.has("--all"), opened,
                                   [&](std::size_t done) { progress.step(done); });
    }
    // Raises an error if a warning was told, so the success line below is then not printed.
    opened.close();
    Report::done(std::to_string(spoken) + " 面に読み上げの音声を付けました。");
    return 0;
}

} // namespace sumire::cli
