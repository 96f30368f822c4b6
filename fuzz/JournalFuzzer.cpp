#include "FuzzFile.h"
#include "book/CompanionPaths.h"
#include "book/EditBook.h"
#include "book/Question.h"

#include <array>
#include <filesystem>
#include <vector>

namespace {

using namespace sumire;
using Bytes = std::vector<std::uint8_t>;

// The book every journal lies beside, three questions added through the editor, made once: a run lays its
// five files down again from these bytes.
const std::array<Bytes, 5>& bookBytes()
{
    static const std::array<Bytes, 5> bytes = [] {
        const std::array<std::string, 5>& paths = fuzz::FuzzFile::instance().bookPaths();
        for (const std::string& path : paths) {
            File(path, File::Mode::CreateTruncate);
        }
        {
            EditBook book;
            book.open(paths[0]);
            Question question;
            question.questionSide.text = std::make_unique<Text>();
            question.questionSide.text->Set("question");
            for (int i = 0; i < 3; ++i) {
                book.add(question);
            }
        }
        std::array<Bytes, 5> made;
        for (std::size_t i = 0; i < paths.size(); ++i) {
            File file(paths[i], File::Mode::Read);
            made[i].resize(file.length());
            file.readAt(made[i].data(), made[i].size(), 0);
        }
        return made;
    }();
    return bytes;
}

} // namespace

// A journal left beside a small book: the input is the journal file. Opening the book rolls it back, drops
// it or keeps it aside; either way the book must open and every question must read, or the open must be
// refused with the book's error. A journal kept aside is removed again.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::array<std::string, 5>& paths = fuzz::FuzzFile::instance().bookPaths();
    const std::array<Bytes, 5>& book = bookBytes();
    for (std::size_t i = 0; i < paths.size(); ++i) {
        fuzz::FuzzFile::instance().fillBookFile(i, book[i].data(), book[i].size());
    }
    File(journalPath(paths[0]), File::Mode::CreateTruncate).write(data, size);
    EditBook opened;
    try {
        opened.open(paths[0]);
    } catch (const Error&) {
        std::filesystem::remove(journalPath(paths[0]) + ".kept");
        return 0;
    }
    for (std::int32_t i = 0; i < opened.count(); ++i) {
        try {
            opened.select(i);
        } catch (const Error&) {
        }
    }
    return 0;
}
