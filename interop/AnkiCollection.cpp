/*
 * Loads an Anki collection's note types and decks into two maps as it opens the file, from tables
 * of their own when `notetypes` exists and from the JSON in `col` otherwise, so that callers need
 * not know which layout it had. Cards are not kept: forEachCard hands them one at a time to a
 * visitor, with the note's fields and the review log still as text, and reviewsOf turns such a log
 * into sorted reviews. A card's note type and deck ids are looked up in the two maps.
 */
#include "interop/AnkiCollection.h"

#include "interop/AnkiMessages.pb.h"
#include "interop/DeckError.h"

#include <algorithm>
#include <cstdio>

namespace sumire {

namespace {

// Empty parts are kept: "a::::b" split at "::" gives "a", "" and "b", and text without the
// separator comes back as one part. The separator must not be empty, or `start` would never move
// on.
std::vector<std::string> split(std::string_view text, std::string_view separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        parts.emplace_back(text.substr(start, end - start));
        if (end == std::string_view::npos) {
            return parts;
        }
        start = end + separator.size();
    }
}

template <typename Message> Message parsed(std::string_view bytes)
{
    Message message;
    if (!message.ParseFromArray(bytes.data(), static_cast<int>(bytes.size()))) {
        throw DeckError(DeckErrorCode::DamagedCollection);
    }
    return message;
}

} // namespace

AnkiCollection::AnkiCollection(const std::string& path) : m_database(path)
{
    if (!m_database.hasTable("notes") || !m_database.hasTable("cards")) {
        throw DeckError(DeckError::DamagedCollection);
    }
    if (m_database.hasTable("notetypes")) {
        readTables();
    } else {
        readJson();
    }
}

void AnkiCollection::readTables()
{
    // Note types come first, because the fields and templates below are attached by looking their
    // type up; rows that name an unknown type are passed over.
    SqliteDatabase::Statement types(m_database, "SELECT id, name, config FROM notetypes");
    while (types.step()) {
        NoteType& type = m_noteTypes[types.integer(0)];
        type.name = types.text(1);
        type.cloze = parsed<anki::NotetypeConfig>(types.text(2)).kind() == anki::NotetypeConfig::KIND_CLOZE;
    }
    // The order by `ord` matters: a field's index in the vector has to match its place in a note's
    // joined fields.
    SqliteDatabase::Statement fields(m_database, "SELECT ntid, name FROM fields ORDER BY ntid, ord");
    while (fields.step()) {
        const auto type = m_noteTypes.find(fields.integer(0));
        if (type != m_noteTypes.end()) {
            type->second.fields.emplace_back(fields.text(1));
        }
    }
    SqliteDatabase::Statement templates(m_database, "SELECT ntid, ord, config FROM templates");
    while (templates.step()) {
        const auto type = m_noteTypes.find(templates.integer(0));
        if (type != m_noteTypes.end()) {
            const auto config = parsed<anki::TemplateConfig>(templates.text(2));
            type->second.templates[templates.integer(1)] = {config.q_format(), config.a_format()};
        }
    }
    SqliteDatabase::Statement decks(m_database, "SELECT id, name FROM decks");
    while (decks.step()) {
        // The tables part deck levels with U+001F, the JSON with "::"; both end up as the same
        // list of levels.
        m_decks[decks.integer(0)] = split(decks.text(1), "\x1f");
    }
}

void AnkiCollection::readJson()
{
    // json_each gives a row for each member of the object. Its key is the id as text, cast here to
    // the integer that `notes.mid` holds.
    SqliteDatabase::Statement types(m_database, "SELECT CAST(m.key AS INTEGER), json_extract(m.value, '$.name'), "
                                                "json_extract(m.value, '$.type') FROM col, json_each(col.models) m");
    while (types.step()) {
        NoteType& type = m_noteTypes[types.integer(0)];
        type.name = types.text(1);
        type.cloze = types.integer(2) == 1;
    }
    // `f.key` is the position in the `flds` array, so the fields are added in array order.
    SqliteDatabase::Statement fields(m_database,
                                     "SELECT CAST(m.key AS INTEGER), json_extract(f.value, '$.name') FROM col, "
                                     "json_each(col.models) m, json_each(m.value, '$.flds') f ORDER BY 1, f.key");
    while (fields.step()) {
        m_noteTypes[fields.integer(0)].fields.emplace_back(fields.text(1));
    }
    // A template without an `ord` takes its position in the array instead.
    SqliteDatabase::Statement templates(
        m_database, "SELECT CAST(m.key AS INTEGER), coalesce(json_extract(t.value, '$.ord'), t.key), "
                    "json_extract(t.value, '$.qfmt'), json_extract(t.value, '$.afmt') FROM col, "
                    "json_each(col.models) m, json_each(m.value, '$.tmpls') t");
    while (templates.step()) {
        m_noteTypes[templates.integer(0)].templates[templates.integer(1)] = {std::string(templates.text(2)),
                                                                             std::string(templates.text(3))};
    }
    SqliteDatabase::Statement decks(
        m_database, "SELECT CAST(d.key AS INTEGER), json_extract(d.value, '$.name') FROM col, json_each(col.decks) d");
    while (decks.step()) {
        m_decks[decks.integer(0)] = split(decks.text(1), "::");
    }
}

std::uint64_t AnkiCollection::cardCount()
{
    // This also counts cards whose note is gone, which the join in forEachCard leaves out, so it
    // can exceed the number of cards visited.
    SqliteDatabase::Statement count(m_database, "SELECT count(*) FROM cards");
    count.step();
    return static_cast<std::uint64_t>(count.integer(0));
}

bool AnkiCollection::forEachCard(const std::function<bool(const Card&)>& visit)
{
    // SQLite sorts in pieces on disk past its cache, so a collection of any size is read in bounded memory.
    // Each card's log comes with it, gathered by SQLite, which groups and joins on disk as it sorts.
    const std::string log = m_database.hasTable("revlog")
                                ? "LEFT JOIN (SELECT cid, group_concat(id || ' ' || ease || ' ' || type, ',') AS log "
                                  "FROM revlog GROUP BY cid) r ON r.cid = c.id "
                                : "";
    SqliteDatabase::Statement cards(
        m_database, "SELECT CASE WHEN c.odid != 0 THEN c.odid ELSE c.did END AS deck, c.nid, n.mid, c.ord, n.flds, "
                    "n.tags, " +
                        std::string(log.empty() ? "NULL" : "r.log") + " FROM cards c JOIN notes n ON n.id = c.nid " +
                        log + "ORDER BY deck, c.nid, c.ord");
    while (cards.step()) {
        // The texts are views of the current row, so a visitor must copy whatever it needs after
        // it returns.
        const Card card{cards.integer(0), cards.integer(1), cards.integer(2), cards.integer(3),
                        cards.text(4),    cards.text(5),    cards.text(6)};
        if (!visit(card)) {
            return false;
        }
    }
    return true;
}

// The log "200 3 1,100 1 0" gives two reviews, the one at 100 before the one at 200.
std::vector<AnkiCollection::Review> AnkiCollection::reviewsOf(std::string_view log)
{
    std::vector<Review> reviews;
    std::size_t start = 0;
    while (start < log.size()) {
        // The last entry has no comma after it: npos is cut to the log's size, and `start` then
        // lands past the end and stops the loop.
        const std::size_t end = std::min(log.find(',', start), log.size());
        // sscanf needs a terminating NUL, which a view into the log does not have.
        const std::string entry(log.substr(start, end - start));
        Review review;
        long long time = 0;
        if (std::sscanf(entry.c_str(), "%lld %d %d", &time, &review.ease, &review.type) == 3) {
            review.time = time;
            reviews.push_back(review);
        }
        start = end + 1;
    }
    std::sort(reviews.begin(), reviews.end(), [](const Review& a, const Review& b) { return a.time < b.time; });
    return reviews;
}

} // namespace sumire
