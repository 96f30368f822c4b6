#include "learning/QuestionDigest.h"

#include "book/Question.h"

namespace sumire {

namespace {

// 64-bit FNV-1a: stable across builds and hosts, which a record kept for years needs.
constexpr std::uint64_t kOffsetBasis = 0xcbf29ce484222325ULL;
constexpr std::uint64_t kPrime = 0x100000001b3ULL;

std::uint64_t mix(std::uint64_t hash, std::string_view bytes)
{
    for (const char c : bytes) {
        hash = (hash ^ static_cast<unsigned char>(c)) * kPrime;
    }
    return hash;
}

std::string_view textOf(const QuestionSide& side)
{
    return side.text ? std::string_view(side.text->text()) : std::string_view();
}

} // namespace

std::uint64_t QuestionDigest::of(const Question& question)
{
    return of(textOf(question.questionSide), textOf(question.answerSide));
}

std::uint64_t QuestionDigest::of(std::string_view questionText, std::string_view answerText)
{
    // A stored text ends at its first zero byte, so a zero between the two keeps "ab"+"c" apart from "a"+"bc".
    return mix(mix(mix(kOffsetBasis, questionText), std::string_view("\0", 1)), answerText);
}

} // namespace sumire
