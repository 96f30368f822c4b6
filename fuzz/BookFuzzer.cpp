#include "FuzzFile.h"
#include "book/EditBook.h"
#include "book/Question.h"
#include "content/BitmapInfo.h"
#include "storage/MemoryReader.h"

#include <algorithm>
#include <array>
#include <cerrno>

namespace {

using namespace sumire;

// The edits a run makes, chosen by the low bits of the input's first byte; its high bits choose the call
// through File that fails during the edits, if any, and whether it fails as a full disk does.
enum Edits : std::uint8_t { AddAndRemove = 1, ChangeFirst = 2, RemoveFirst = 4, FullDisk = 8 };
constexpr int kFaultShift = 4;

// A WAV of four silent 8-bit mono frames.
const std::uint8_t kWav[] = {'R', 'I', 'F', 'F', 40,  0,   0,   0,   'W',  'A',  'V', 'E', 'f',  'm',  't', ' ',
                             16,  0,   0,   0,   1,   0,   1,   0,   0x40, 0x1f, 0,   0,   0x40, 0x1f, 0,   0,
                             1,   0,   8,   0,   'd', 'a', 't', 'a', 4,    0,    0,   0,   128,  128,  128, 128};

// A question with every content on both sides, as the editor stores it: a text, a small picture, a sound and
// a URL, `tag` telling it from others.
Question fullQuestion(const char* tag)
{
    Question question;
    for (QuestionSide* side : {&question.questionSide, &question.answerSide}) {
        side->text = std::make_unique<Text>();
        side->text->Set(tag);
        side->image = std::make_unique<Image>();
        side->image->setHeader(BitmapInfo::create(4, 3, 24, 0));
        side->image->CreateBitmap();
        side->sound = std::make_unique<Sound>();
        MemoryReader wav{std::span<const std::uint8_t>(kWav)};
        side->sound->Load(Sound::kFormatWav, wav);
        side->supple = std::make_unique<Supple>();
        side->supple->Set("https://example.com/");
    }
    return question;
}

// The five files laid down from the input, after the first byte: four 16-bit little-endian lengths for the
// index, texts, images and sounds files, their bytes, and the rest as the supplementary file.
const std::string& layDown(const std::uint8_t* data, std::size_t size)
{
    constexpr std::size_t kLengths = 8;
    constexpr std::size_t kFiles = 5;
    std::size_t offset = kLengths;
    for (std::size_t i = 0; i < kFiles; ++i) {
        const std::size_t wanted = i < 4 ? std::size_t{data[2 * i]} | std::size_t{data[2 * i + 1]} << 8 : size;
        const std::size_t length = std::min(wanted, size - offset);
        fuzz::FuzzFile::instance().fillBookFile(i, data + offset, length);
        offset += length;
    }
    return fuzz::FuzzFile::instance().bookPaths()[0];
}

// Pictures are read in turn as the editor, the tool's export and its listing read them. A few questions show
// each way of reading: many more would only meet the same damage again, each time with its exceptions.
void readQuestions(EditBook& book)
{
    constexpr std::array<Book::Pictures, 3> kPictures = {Book::Pictures::Decode, Book::Pictures::Stored,
                                                         Book::Pictures::Measured};
    constexpr std::int32_t kQuestionsRead = 8;
    for (std::int32_t i = 0; i < std::min(book.count(), kQuestionsRead); ++i) {
        try {
            book.select(i, kPictures[static_cast<std::size_t>(i) % kPictures.size()]);
        } catch (const Error&) {
        }
    }
}

// Each edit that meets the damage must refuse it with the book's error or leave a book that opens.
void edit(EditBook& book, std::uint8_t edits)
{
    if (edits & AddAndRemove) {
        try {
            book.add(fullQuestion("one"));
            book.add(Question());
            book.add(fullQuestion("three"));
            book.select(book.count() - 2);
            book.remove();
        } catch (const Error&) {
        }
    }
    if (edits & ChangeFirst) {
        try {
            EditQuestion& question = book.select(0);
            Question full = fullQuestion("changed");
            question.answerSide.text = std::move(full.answerSide.text);
            question.answerSide.image = std::move(full.answerSide.image);
            question.answerSide.supple = std::move(full.answerSide.supple);
            question.questionSide.sound.reset();
            question.changeMask = EditQuestion::AnswerText | EditQuestion::AnswerImage | EditQuestion::AnswerSupple |
                                  EditQuestion::QuestionSound;
            book.change();
        } catch (const Error&) {
        }
    }
    if (edits & RemoveFirst) {
        try {
            book.select(0);
            book.remove();
        } catch (const Error&) {
        }
    }
}

} // namespace

// A damaged book: every question is read, then the edits the first byte names are made, so that the checks
// of the records an edit relies on meet the damage too. Whatever an edit did, the book opens again afterwards.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    constexpr std::size_t kHeader = 9;
    if (size < kHeader) {
        return 0;
    }
    const std::string& index = layDown(data + 1, size - 1);

    EditBook book{NoticeSink::unheard()};
    try {
        book.open(index);
    } catch (const Error&) {
        return 0;
    }
    readQuestions(book);
    const std::uint8_t edits = data[0] & (AddAndRemove | ChangeFirst | RemoveFirst);
    if (edits == 0) {
        return 0;
    }
    const std::uint8_t failingCall = data[0] >> kFaultShift;
    if (failingCall != 0) {
        FileFaults::failCall(failingCall, (data[0] & FullDisk) ? ENOSPC : EIO);
    }
    edit(book, edits);
    FileFaults::reset();
    // The book opened before its edits, so whatever they did, refused or failed on, it opens again.
    book.close();
    try {
        book.open(index);
    } catch (const Error&) {
        __builtin_trap();
    }
    return 0;
}
