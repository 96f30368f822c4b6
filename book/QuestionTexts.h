#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sumire {

class BookStore;

// The texts of a book's questions as a list shows them and a search finds them, read from the book one question
// at a time, UTF-8.
class QuestionTexts {
public:
    // The first line of each side's text; a side without a text shows empty.
    struct FirstLines {
        std::string question;
        std::string answer;
        // The texts could not be read; the lines are empty then.
        bool unreadable = false;
    };

    static FirstLines firstLines(BookStore& book, std::int32_t index);

    // The first question after `from`, round the book (before it, going back), whose question or answer text
    // holds `query`, with A to Z matched in either case; `from` itself is tried last, and -1 starts at the first
    // question (the last, going back). Single-byte blanks around `query` do not count, and a blank query finds
    // nothing. A question whose texts cannot be read is passed over.
    static std::optional<std::int32_t> find(BookStore& book, std::string_view query, std::int32_t from, bool forward);
};

} // namespace sumire
