#pragma once

#include "book/QuestionSide.h"

namespace sumire {

// Both sides of one question in memory. The question owns its contents: replacing or emptying it
// deletes the contents it held.
class Question {
public:
    enum class Side { Question, Answer };

    QuestionSide& side(Side which);
    const QuestionSide& side(Side which) const;

    // Sets all eight contents to absent.
    void clear();

    QuestionSide questionSide;
    QuestionSide answerSide;
};

} // namespace sumire
