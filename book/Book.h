#pragma once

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
    struct Error : sumire::Error {
        explicit Error(std::int32_t code, int reason = 0, std::string file = {});
        // The system's error number behind the failure (a file in use, a full disk), 0 when none is, and
        // the file it came from, when one is to blame.
        int reason = 0;
        std::string file;
    };

    enum Code : std::int32_t {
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
    };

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
            throw Error(code, failure.error, failure.path);
        }
    }

    // Called in a catch block: raises `code` for whatever was caught, keeping the reason and the file of a
    // book error.
    [[noreturn]] static void rethrowAs(Code code);
};

} // namespace sumire
