#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace sumire::test {

// An Anki package written by the tests themselves, in either layout: the SQLite collection of schema 11 (note
// types and decks as JSON) or 18 (their tables, formats as protobuf), the zip, and for the current layout the
// meta entry, the zstd frames and the media list as protobuf, each message encoded here by its field numbers.
class AnkiDeck {
public:
    enum class Layout { Legacy, Latest };
    using Templates = std::vector<std::pair<std::string, std::string>>;
    using Entries = std::vector<std::pair<std::string, std::string>>;

    explicit AnkiDeck(Layout layout) : m_layout(layout) {}

    std::int64_t addNoteType(const std::string& name, bool cloze, std::vector<std::string> fields, Templates templates);
    // `levels` from the top deck down.
    std::int64_t addDeck(std::vector<std::string> levels);
    // A note and its cards: one per template, or one per cloze number its fields hold.
    std::int64_t addNote(std::int64_t type, std::int64_t deck, std::vector<std::string> fields,
                         const std::string& tags = {});
    void addMedia(const std::string& name, const std::string& bytes);
    // A review in the log of the card `ordinal` of `note`: at `time` in milliseconds, with its ease and type.
    void addReview(std::int64_t note, std::int64_t ordinal, std::int64_t time, int ease, int type);

    // The collection's SQLite file alone.
    void writeCollection(const std::string& path) const;
    // The whole package.
    void write(const std::string& path) const;
    // The entries of the package, to be changed by a test before writing them with writeZip.
    Entries entries() const;

    static void writeZip(const std::string& path, const Entries& entries, bool deflate = true);
    static std::string zstd(const std::string& bytes);
    // Protobuf wire form: a varint field and a length-delimited one.
    static std::string varintField(std::uint32_t field, std::uint64_t value);
    static std::string bytesField(std::uint32_t field, const std::string& bytes);

private:
    struct NoteType {
        std::string name;
        bool cloze = false;
        std::vector<std::string> fields;
        Templates templates;
    };
    struct Note {
        std::int64_t type = 0;
        std::vector<std::string> fields;
        std::string tags;
    };
    struct Card {
        std::int64_t note = 0;
        std::int64_t deck = 0;
        std::int64_t ordinal = 0;
    };

    Layout m_layout;
    std::int64_t m_nextId = 1000;
    std::map<std::int64_t, NoteType> m_types;
    std::map<std::int64_t, std::vector<std::string>> m_decks;
    std::map<std::int64_t, Note> m_notes;
    std::vector<Card> m_cards;
    struct Review {
        std::int64_t card = 0;
        std::int64_t time = 0;
        int ease = 0;
        int type = 0;
    };
    std::vector<Review> m_reviews;
    Entries m_media;
};

} // namespace sumire::test
