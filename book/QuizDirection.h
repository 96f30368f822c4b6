#pragma once

namespace sumire {

// Which side of its questions a quiz shows first: the question side (as the book was written) or the answer side.
enum class QuizDirection { Forward, Reverse };

} // namespace sumire
