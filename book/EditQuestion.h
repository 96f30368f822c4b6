#pragma once

#include "book/Question.h"

#include <cstdint>

namespace sumire {

// The question editor's question: the selected question with the contents the editor put in, and the
// set of contents replaced since it was selected.
class EditQuestion : public Question {
public:
    // The bits of `changeMask`: for each kind in the order text, image, sound, URL, the question side's
    // bit and then the answer side's.
    enum ChangeBit : std::uint8_t {
        QuestionText = 0x01,
        AnswerText = 0x02,
        QuestionImage = 0x04,
        AnswerImage = 0x08,
        QuestionSound = 0x10,
        AnswerSound = 0x20,
        QuestionSupple = 0x40,
        AnswerSupple = 0x80,
    };

    static std::uint8_t changeBit(DataFile kind, Side side);

    std::uint8_t changeMask = 0;
};

} // namespace sumire
