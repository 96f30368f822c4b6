#include "FuzzFile.h"
#include "book/CompanionPaths.h"
#include "book/EditBook.h"
#include "book/Question.h"

#include <array>
#include <cstdlib>
#include <filesystem>

// A journal left beside a small book: the input is the journal file. Opening the book rolls it back, drops
// it or keeps it aside; either way the book must open and every question must read, or the open must be
// refused with the book's error. The same book is laid down afresh for each input, and a journal kept
// aside is removed again.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace sumire;
    const std::string index = fuzz::FuzzFile::instance().directory() + "/BOOK.IDX";
    const std::array<std::string, 4> companions = companionPaths(index);
    {
        File(index, File::Mode::CreateTruncate);
        for (const std::string& path : companions) {
            File(path, File::Mode::CreateTruncate);
        }
        EditBook book;
        book.open(index);
        Question question;
        question.questionSide.text = std::make_unique<Text>();
        question.questionSide.text->Set("question");
        for (int i = 0; i < 3; ++i) {
            book.add(question);
        }
    }
    {
        File journal(journalPath(index), File::Mode::CreateTruncate);
        journal.write(data, size);
    }
    EditBook book;
    try {
        book.open(index);
    } catch (const Error&) {
        std::filesystem::remove(journalPath(index) + ".kept");
        return 0;
    }
    for (std::int32_t i = 0; i < book.count(); ++i) {
        try {
            book.select(i);
        } catch (const Error&) {
        }
    }
    return 0;
}
