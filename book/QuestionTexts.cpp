/*
 * Reads questions from a book one at a time, either for the first line of each side or for a
 * search that wraps round the book. Both convert the stored cp932 text to UTF-8 first, and both
 * turn a Book::Error from reading into an ordinary result, so one unreadable question does not end
 * a listing or a search. Nothing is kept between calls.
 */
#include "book/QuestionTexts.h"

#include "book/BookStore.h"
#include "book/Question.h"
#include "content/AsciiCase.h"
#include "content/Cp932.h"

namespace sumire {

namespace {

// Up to the first line break: cp932's second bytes are never CR or LF, so the cut is made on the bytes.
std::string firstLineOf(const QuestionSide& side)
{
    if (!side.hasText()) {
        return {};
    }
    const std::string_view text = side.text->text();
    return Cp932::toUtf8(text.substr(0, text.find_first_of("\r\n")));
}

// foldedQuery must already be lower case. The text is converted before folding because a cp932
// second byte can equal an ASCII letter, and folding the raw bytes would change the character.
bool holds(const QuestionSide& side, const std::string& foldedQuery)
{
    return side.hasText() && toAsciiLower(Cp932::toUtf8(side.text->text())).find(foldedQuery) != std::string::npos;
}

std::string_view trimmed(std::string_view text)
{
    constexpr std::string_view kBlanks = " \t\r\n\v\f";
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

} // namespace

QuestionTexts::FirstLines QuestionTexts::firstLines(BookStore& book, std::int32_t index)
{
    Question question;
    try {
        book.readTexts(index, question);
    } catch (const Book::Error&) {
        return FirstLines{{}, {}, true};
    }
    return FirstLines{firstLineOf(question.questionSide), firstLineOf(question.answerSide), false};
}

std::optional<std::int32_t> QuestionTexts::find(BookStore& book, std::string_view query, std::int32_t from,
                                                bool forward)
{
    const std::string folded = toAsciiLower(std::string(trimmed(query)));
    const std::int32_t count = book.count();
    if (folded.empty() || count == 0) {
        return std::nullopt;
    }
    // Chosen so that the first step lands on the right end: with 5 questions, forward from 4 gives
    // index 0, and back from 0 gives index 4.
    if (from < 0 || from >= count) {
        from = forward ? count - 1 : 0;
    }
    // step reaches count itself, which leads back to from: with 5 questions and from 3, forward
    // visits 4, 0, 1, 2, 3.
    for (std::int32_t step = 1; step <= count; ++step) {
        const std::int32_t index = forward ? (from + step) % count : (from - step + count) % count;
        Question question;
        try {
            book.readTexts(index, question);
        } catch (const Book::Error&) {
            continue;
        }
        if (holds(question.questionSide, folded) || holds(question.answerSide, folded)) {
            return index;
        }
    }
    return std::nullopt;
}

} // namespace sumire
