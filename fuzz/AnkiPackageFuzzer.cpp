#include "FuzzFile.h"

#include "interop/AnkiCollection.h"
#include "interop/AnkiPackage.h"
#include "interop/CardQuestion.h"
#include "interop/DeckError.h"

#include <cstddef>
#include <cstdint>

// A deck as anyone may hand it over: the zip read, its collection unpacked, its note types and decks read,
// and every card made a question, as the import does before it writes a book.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace sumire;
    // Limits a run can reach quickly, with the program's own rules.
    UnpackLimits limits;
    limits.stream = 8 << 20;
    limits.total = 16 << 20;
    limits.ratioFloor = 1 << 20;
    try {
        const AnkiPackage package(fuzz::FuzzFile::instance().fill(data, size), limits);
        AnkiCollection collection(package.collectionPath());
        collection.cardCount();
        Cp932Fold fold;
        int cards = 0;
        collection.forEachCard([&](const AnkiCollection::Card& card) {
            const auto type = collection.noteTypes().find(card.noteType);
            const auto deck = collection.decks().find(card.deck);
            if (type != collection.noteTypes().end()) {
                CardQuestion::Fault fault = CardQuestion::Fault::None;
                CardQuestion::of(card, type->second,
                                 deck != collection.decks().end() ? deck->second : std::vector<std::string>{}, fold,
                                 fault);
                CardQuestion::noteName(card);
            }
            return ++cards < 64;
        });
    } catch (const DeckError&) {
    }
    return 0;
}
