/*
 * Picks one of a question's two sides by name, for reading or for changing, and empties both
 * together.
 */
#include "book/Question.h"

namespace sumire {

QuestionSide& Question::side(Side which)
{
    return which == Side::Question ? questionSide : answerSide;
}

const QuestionSide& Question::side(Side which) const
{
    return which == Side::Question ? questionSide : answerSide;
}

void Question::clear()
{
    questionSide.clear();
    answerSide.clear();
}

} // namespace sumire
