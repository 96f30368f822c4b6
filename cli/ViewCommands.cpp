/*
 * Prints a book's questions to standard output, as text or as JSON, from a book opened for
 * reading. Both commands read a question with its pictures merely measured, pair it with its index
 * record and leave the layout to QuestionPrinter. Indices count from 0 inside, while the number
 * handed to the printer is one higher, so index 0 is shown as 1.
 */
#include "cli/ViewCommands.h"

#include "book/QuestionNumber.h"
#include "cli/OpenedBook.h"
#include "cli/ProgressLine.h"
#include "cli/QuestionPrinter.h"
#include "cli/ToolError.h"
#include "storage/JsonWriter.h"

#include <cstdio>

namespace sumire::cli {

namespace {

// Reads question `index`; a failure names the question. Only the pictures' sizes are printed, and those
// their stored JPEGs tell without being decoded.
void readQuestion(EditBook& book, std::int32_t index, Question& question)
{
    try {
        book.readQuestion(index, question, Book::Pictures::Measured);
    } catch (const Book::Error& error) {
        // Rethrown as the tool's own error, with the default status 1, because the book's message
        // alone would not tell which question of a long list failed.
        throw ToolError{QuestionNumber::of(index) + ": " + error.message};
    }
}

void print(const std::string& text)
{
    // Writes by length, so a zero byte in the text does not cut the output short.
    std::fwrite(text.data(), 1, text.size(), stdout);
}

} // namespace

int ViewCommands::list(const Arguments& arguments)
{
    arguments.expectPositional(1, 1);
    OpenedBook opened(arguments.positional()[0], OpenedBook::Access::Read);
    EditBook& book = opened.book();
    const bool json = arguments.has("--json");
    JsonWriter out;
    // Opened and closed in both modes to keep the loop simple; without --json the text is never
    // printed.
    out.beginArray();
    if (!json) {
        print("番号\t正解\t出題\t問題文\n");
    }
    ProgressLine progress("読み込み中", static_cast<std::size_t>(book.count()));
    Question question;
    for (std::int32_t index = 0; index < book.count(); ++index) {
        // Reports the questions finished so far, hence 0 while the first is being read.
        progress.step(static_cast<std::size_t>(index));
        readQuestion(book, index, question);
        const IndexRecord& record = book.records()[static_cast<std::size_t>(index)];
        if (json) {
            QuestionPrinter::json(out, index + 1, record, question);
        } else {
            print(QuestionPrinter::summary(index + 1, record, question));
        }
    }
    out.endArray();
    if (json) {
        // JSON goes out in one piece after the last question, so a read failure midway prints none
        // of it. Text rows printed before such a failure have already been written.
        print(out.text());
    }
    opened.close();
    return 0;
}

int ViewCommands::show(const Arguments& arguments)
{
    arguments.expectPositional(2, 2);
    OpenedBook opened(arguments.positional()[0], OpenedBook::Access::Read);
    const std::int32_t index = opened.index(arguments.positional()[1]);
    Question question;
    readQuestion(opened.book(), index, question);
    // Reached through the open book, so the printing below is done before the book is closed.
    const IndexRecord& record = opened.book().records()[static_cast<std::size_t>(index)];
    if (arguments.has("--json")) {
        JsonWriter out;
        QuestionPrinter::json(out, index + 1, record, question);
        print(out.text());
    } else {
        print(QuestionPrinter::details(index + 1, record, question));
    }
    opened.close();
    return 0;
}

} // namespace sumire::cli
