#include "FuzzFile.h"
#include "book/EditBook.h"
#include "book/Question.h"

#include <algorithm>
#include <array>

// A damaged book: the input holds the five files, framed by four 16-bit little-endian lengths for the index,
// texts, images and sounds files; the rest is the supplementary file. Every question is read; an empty one
// is added and removed again; then the first question is changed and removed, so that the checks of the
// records an edit relies on meet the damage too. Whatever an edit did, the book opens again afterwards.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace sumire;
    constexpr std::size_t kHeader = 8;
    if (size < kHeader) {
        return 0;
    }
    const std::array<std::string, 5>& paths = fuzz::FuzzFile::instance().bookPaths();
    const std::string& index = paths[0];
    std::size_t offset = kHeader;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const std::size_t wanted = i < 4 ? std::size_t{data[2 * i]} | std::size_t{data[2 * i + 1]} << 8 : size;
        const std::size_t length = std::min(wanted, size - offset);
        File file(paths[i], File::Mode::CreateTruncate);
        file.write(data + offset, length);
        offset += length;
    }

    EditBook book;
    try {
        book.open(index);
    } catch (const Error&) {
        return 0;
    }
    // Pictures are read in turn as the editor, the tool's export and its listing read them.
    constexpr std::array<Book::Pictures, 3> kPictures = {Book::Pictures::Decode, Book::Pictures::Stored,
                                                          Book::Pictures::Measured};
    for (std::int32_t i = 0; i < std::min(book.count(), 64); ++i) {
        try {
            book.select(i, kPictures[static_cast<std::size_t>(i) % kPictures.size()]);
        } catch (const Error&) {
        }
    }
    try {
        book.add(Question());
        book.select(book.count() - 1);
        book.remove();
    } catch (const Error&) {
    }
    try {
        EditQuestion& edit = book.select(0);
        edit.answerSide.text = std::make_unique<Text>();
        edit.answerSide.text->Set("changed");
        edit.changeMask = EditQuestion::AnswerText | EditQuestion::QuestionSound;
        edit.questionSide.sound.reset();
        book.change();
    } catch (const Error&) {
    }
    try {
        book.select(0);
        book.remove();
    } catch (const Error&) {
    }
    // The book opened before its edits, so whatever they did or refused, it opens again.
    book.close();
    try {
        book.open(index);
    } catch (const Error&) {
        __builtin_trap();
    }
    return 0;
}
