#pragma once

namespace sumire {

struct QuestionSide;

// Where a QuizBook shows one side of its current question: the quiz screen's question and answer panels.
class QuestionView {
public:
    virtual ~QuestionView() = default;

    // Shows `side`, or nothing when it is null. The side stays the book's and lives until the next call.
    virtual void setContent(const QuestionSide* side) = 0;
};

} // namespace sumire
