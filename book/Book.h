#pragma once

#include "book/IndexRecord.h"
#include "platform/posix/File.h"
#include "storage/Error.h"

#include <cstdint>
#include <string>

namespace sumire {

// What the two kinds of book, QuizBook and EditBook, have in common in what they say: their error codes and
// messages, how they read pictures, and how many questions a book holds. Each kind holds its open files
// in a BookStore.
class Book {
public:
    enum class Code : std::int32_t {
        IndexNotFound = 0,
        TextsNotFound = 1,
        ImagesNotFound = 2,
        SoundsNotFound = 3,
        SuppleNotFound = 4,
        IndexSizeInvalid = 5,
        IndexInvalid = 6,
        TextsInvalid = 7,
        ImagesInvalid = 8,
        SoundsInvalid = 9,
        SuppleInvalid = 10,
        NotOpen = 11,
        NoQuestions = 12,
        AllAsked = 13,
        NoCondition = 14,
        AddFailed = 15,
        WriteFailed = 16,
        BadQuestionIndex = 17,
        NothingSelected = 18,
        RemoveFailed = 19,
        ChangeFailed = 20,
        BookFull = 21,
        Count
    };
    using enum Code;
    friend const char* messageOf(Code code);
    // Its cause names the system's reason (a file in use, a full disk) and the file, when one is to blame.
    using Error = ErrorOf<Code>;

    // The code of a data file that would not open, and of one whose content cannot be read.
    static Code notFound(DataFile file);
    static Code invalid(DataFile file);
    // Whether `code` says that one of the book's five files would not open.
    static bool isNotFound(Code code);
    // Whether `code` says that a content item of a question cannot be read (the question's, not the book's, fault).
    static bool isContentInvalid(Code code);

    // How a question's pictures are read: decoded for showing; kept as stored, for telling their size
    // and writing them out unchanged, never for drawing (Image::LoadStored); or measured, for telling their
    // size only, from no more of the stored bytes than their headers (Image::LoadMeasured).
    enum class Pictures { Decode, Stored, Measured };

    // The most questions a book holds; an index that claims more is damaged.
    static constexpr std::int32_t kMaxQuestions = 32766;

    Book() = delete;

    // Runs one platform file call and turns its failure into the book error `code`.
    template <typename Call> static auto platformCall(Code code, Call&& call) -> decltype(call())
    {
        try {
            return call();
        } catch (const File::Failure& failure) {
            throw Error(code, ErrorCause{.file = failure.path, .reason = failure.error, .writing = true});
        }
    }

    // Called in a catch block: raises `code` for whatever was caught, keeping the cause of an error.
    [[noreturn]] static void rethrowAs(Code code);
};

} // namespace sumire
