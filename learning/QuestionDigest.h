#pragma once

#include <cstdint>
#include <string_view>

namespace sumire {

class Question;

// A digest of a question's two texts, by which a record finds its question again after questions before it were
// added or deleted. Pictures, sounds and URLs are left out: they change without the question becoming another.
class QuestionDigest {
public:
    static std::uint64_t of(const Question& question);
    // `questionText` and `answerText` as stored (cp932), an absent text as empty.
    static std::uint64_t of(std::string_view questionText, std::string_view answerText);
};

} // namespace sumire
