#pragma once

#include <string>
#include <string_view>

namespace sumire {

// The cloze deletions of a field, `{{c1::answer}}` or `{{c1::answer::hint}}`, nested as decks nest them. The
// question side of cloze `number` asks it as "[...]", or "[hint]" when it has one, and shows every other
// cloze's answer; the answer side shows all of them. Markers that close nowhere are text.
class ClozeText {
public:
    static std::string render(std::string_view text, int number, bool answerSide);
    // Whether cloze `number` occurs in `text`.
    static bool contains(std::string_view text, int number);
};

} // namespace sumire
