#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace sumire {

// Anki's card templates as decks use them: `{{Field}}`, `{{FrontSide}}`, sections `{{#Field}}…{{/Field}}` and
// `{{^Field}}…{{/Field}}`, and the filters text:, furigana:, kana:, kanji:, hint:, type:, tts: and cloze:,
// applied from the field outwards. The result is HTML still, as the fields are.
class CardTemplate {
public:
    enum class Side { Question, Answer };
    using Fields = std::map<std::string, std::string, std::less<>>;

    struct Context {
        const Fields& fields;
        Side side = Side::Question;
        // The cloze number the card asks, from 1; 0 for a card of no cloze note type.
        int cloze = 0;
    };

    // The front side leaves `{{FrontSide}}` empty, and so does the back side, whose answer is shown apart from
    // the question. An unknown field is empty; an unknown filter passes the text on.
    static std::string render(std::string_view format, const Context& context);

    // Whether a field holds nothing a reader would see: white space, `<br>`, `<div>` and `&nbsp;` alone.
    static bool isBlank(std::string_view html);
};

} // namespace sumire
