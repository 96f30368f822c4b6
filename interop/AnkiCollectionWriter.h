#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace sumire {

// A collection file in Anki's legacy layout (collection.anki2, schema 11), which every Anki since 2.1 and
// AnkiDroid import: one note type and one deck, written note by note in one transaction. Raises
// AnkiCollectionWriter::Failure with the system's reason when the file cannot be written.
class AnkiCollectionWriter {
public:
    // The errno value behind the failure (EIO where SQLite names none).
    struct Failure {
        int error = 0;
    };
    struct CardTemplate {
        std::string name;
        std::string front;
        std::string back;
    };
    struct NoteType {
        std::string name;
        std::vector<std::string> fields;
        std::vector<CardTemplate> templates;
        std::string css;
    };

    // Creates the file `path` (which must not exist) holding the deck `deckName` and the note type;
    // `nowMs` is the time the ids of the collection, the deck and the note type are made from.
    AnkiCollectionWriter(const std::string& path, const std::string& deckName, const NoteType& type,
                         std::int64_t nowMs);
    AnkiCollectionWriter(const AnkiCollectionWriter&) = delete;
    AnkiCollectionWriter& operator=(const AnkiCollectionWriter&) = delete;

    // A note with its fields (HTML, in UTF-8) and one new card per template, asked in the order the notes are
    // added; returns the cards' ids, one per template in its order. `sortText` is the first field as plain text.
    std::vector<std::int64_t> addNote(const std::vector<std::string>& fields, const std::string& sortText,
                                      const std::string& guid);
    // A review of `card` at `timeMs`, marked right (Good) or wrong (Again).
    void addReview(std::int64_t card, std::int64_t timeMs, bool right);
    // Commits what was added and closes the file.
    void finish();

private:
    void execute(const std::string& sql);
    struct Closer {
        void operator()(sqlite3* db) const;
    };
    struct Finalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, Finalizer>;

    Statement prepare(const char* sql);
    void step(const Statement& statement);
    [[noreturn]] void fail();
    void insertCollectionRow();
    std::string models() const;
    std::string decks() const;

    std::unique_ptr<sqlite3, Closer> m_db;
    Statement m_note;
    Statement m_card;
    Statement m_review;
    std::string m_deckName;
    NoteType m_type;
    std::int64_t m_now;
    std::int64_t m_noteId;
    std::int64_t m_cardId;
    std::int64_t m_position = 0;
};

} // namespace sumire
