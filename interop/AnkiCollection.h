#pragma once

#include "interop/SqliteDatabase.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace sumire {

// The collection of an Anki package: its note types with their fields and card templates, its decks, and its
// cards, streamed deck by deck. Schema 11 keeps the note types and decks as JSON in `col`; schema 18 in tables
// of their own, the templates' formats and a note type's kind in protobuf.
class AnkiCollection {
public:
    struct Template {
        std::string question;
        std::string answer;
    };

    struct NoteType {
        std::string name;
        bool cloze = false;
        std::vector<std::string> fields;
        // By their ordinal, which a card names.
        std::map<std::int64_t, Template> templates;
    };

    struct Card {
        std::int64_t deck = 0;
        std::int64_t note = 0;
        std::int64_t noteType = 0;
        std::int64_t ordinal = 0;
        // The note's fields, separated by U+001F.
        std::string_view fields;
        std::string_view tags;
        // Its review log as "time ease type" entries separated by commas, in no order; empty for none.
        std::string_view log;
    };

    // One review of a card's log.
    struct Review {
        // Milliseconds since the epoch.
        std::int64_t time = 0;
        // 1 again, 2 hard, 3 good, 4 easy; 0 for a review that gave none.
        int ease = 0;
        // 0 learning, 1 review, 2 relearning, 3 filtered, 4 a manual reschedule.
        int type = 0;
    };
    // The reviews of `log`, oldest first; entries that do not read are passed over.
    static std::vector<Review> reviewsOf(std::string_view log);

    // Raises DeckError DamagedCollection.
    explicit AnkiCollection(const std::string& path);

    const std::map<std::int64_t, NoteType>& noteTypes() const { return m_noteTypes; }
    // Each deck's name, as the levels from the top deck down.
    const std::map<std::int64_t, std::vector<std::string>>& decks() const { return m_decks; }
    std::uint64_t cardCount();
    // Every card, those of a deck together and in the order of their notes; `visit` returns false to stop.
    // A card of a filtered deck counts in the deck it came from.
    bool forEachCard(const std::function<bool(const Card&)>& visit);

private:
    void readTables();
    void readJson();

    SqliteDatabase m_database;
    std::map<std::int64_t, NoteType> m_noteTypes;
    std::map<std::int64_t, std::vector<std::string>> m_decks;
};

} // namespace sumire
