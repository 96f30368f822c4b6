#pragma once

#include "interop/AnkiCollection.h"
#include "interop/Cp932Fold.h"

#include <optional>
#include <string>
#include <vector>

namespace sumire {

// One card as a question: its templates rendered with its note's fields, made plain, brought into cp932 with
// CR LF line breaks, and the first picture and sound of each side named.
class CardQuestion {
public:
    enum class Fault { None, NoTemplate, EmptyQuestion, TooLong };

    struct Texts {
        std::string question;
        std::string answer;
        // The characters changed on the way into cp932.
        std::vector<Cp932Fold::Change> changes;
        // The media names of each side's first picture and first sound, empty for none.
        std::string questionPicture;
        std::string answerPicture;
        std::string questionSound;
        std::string answerSound;
    };

    // `deck` is the card's deck by its levels; `fault` says why a card has no texts.
    static std::optional<Texts> of(const AnkiCollection::Card& card, const AnkiCollection::NoteType& type,
                                   const std::vector<std::string>& deck, Cp932Fold& fold, Fault& fault);
    // The note's first field as plain text, a few characters of it, to name the note in messages.
    static std::string noteName(const AnkiCollection::Card& card);
};

} // namespace sumire
