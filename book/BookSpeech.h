#pragma once

#include "book/EditBook.h"
#include "speech/Speaker.h"

#include <cstddef>
#include <functional>

namespace sumire {

// The speech of a book's texts stored as the sounds of its sides, for a book of words that nobody recorded:
// every side that has a text and no sound, or every side with a text. All or nothing, as an import is: every
// text is spoken before the book is touched, and the sounds are then stored as one edit.
class BookSpeech {
public:
    enum class Code : std::int32_t { TooMuchSpeech = 0, Count };
    using enum Code;
    friend const char* messageOf(Code code);
    using Error = ErrorOf<Code>;

    enum class Sides { Question, Answer, Both };
    // The most speech one run holds in memory until it is stored, some hours of it.
    static constexpr std::size_t kMaxSpokenBytes = std::size_t{512} << 20;

    // Told how many of the book's questions have been spoken so far.
    using Progress = std::function<void(std::size_t done)>;

    // Returns the number of sides that got their speech; the sides whose text is nothing but spaces and signs are
    // counted in a Caution notice to `notices` once the sounds are stored. Raises the book's errors (reading, or
    // ChangeFailed when storing fails, and the book is as before), and before anything is stored Speaker::Error when
    // the voices cannot be had and TooMuchSpeech when the speech made comes to more than `limit` bytes.
    static std::size_t speak(EditBook& book, const Speaker& speaker, Sides sides, bool all, NoticeSink& notices,
                             const Progress& progress, std::size_t limit = kMaxSpokenBytes);
};

} // namespace sumire
