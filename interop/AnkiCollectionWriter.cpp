/*
 * Writes a new Anki collection of schema 11 with one note type and one deck of its own, inside a
 * single SQLite transaction. The constructor creates the tables and the insert statements; addNote
 * then stores a note with a card for each template and returns the card ids that addReview takes.
 * finish must come last: it adds the `col` row, which depends on how many notes were added,
 * commits and closes the file. The ids all grow from the creation time `m_now`: the deck has that
 * number itself and the note type the next one. A failing SQLite call ends in fail, which throws.
 */
#include "interop/AnkiCollectionWriter.h"

#include "interop/Sha1.h"
#include "storage/JsonWriter.h"

#include <cerrno>
#include <sqlite3.h>

namespace sumire {

namespace {

// The INSERT statements below name no columns, so their values depend on the column order here.
// `sfld` is declared integer though it receives text: SQLite then stores "10" as a number, which
// sorts after 9, and leaves other text as it is.
constexpr char kSchema[] = R"(
CREATE TABLE col (id integer primary key, crt integer not null, mod integer not null, scm integer not null,
    ver integer not null, dty integer not null, usn integer not null, ls integer not null, conf text not null,
    models text not null, decks text not null, dconf text not null, tags text not null);
CREATE TABLE notes (id integer primary key, guid text not null, mid integer not null, mod integer not null,
    usn integer not null, tags text not null, flds text not null, sfld integer not null, csum integer not null,
    flags integer not null, data text not null);
CREATE TABLE cards (id integer primary key, nid integer not null, did integer not null, ord integer not null,
    mod integer not null, usn integer not null, type integer not null, queue integer not null, due integer not null,
    ivl integer not null, factor integer not null, reps integer not null, lapses integer not null,
    left integer not null, odue integer not null, odid integer not null, flags integer not null, data text not null);
CREATE TABLE revlog (id integer primary key, cid integer not null, usn integer not null, ease integer not null,
    ivl integer not null, lastIvl integer not null, factor integer not null, time integer not null,
    type integer not null);
CREATE TABLE graves (usn integer not null, oid integer not null, type integer not null);
CREATE INDEX ix_notes_usn ON notes (usn);
CREATE INDEX ix_cards_usn ON cards (usn);
CREATE INDEX ix_revlog_usn ON revlog (usn);
CREATE INDEX ix_cards_nid ON cards (nid);
CREATE INDEX ix_cards_sched ON cards (did, queue, due);
CREATE INDEX ix_revlog_cid ON revlog (cid);
CREATE INDEX ix_notes_csum ON notes (csum);
)";

// The deck options every deck of the file uses: Anki's defaults.
constexpr char kDeckOptions[] = R"({"1": {"id": 1, "name": "Default", "mod": 0, "usn": 0, "maxTaken": 60,
 "autoplay": true, "timer": 0, "replayq": true, "dyn": false,
 "new": {"bury": false, "delays": [1, 10], "initialFactor": 2500, "ints": [1, 4, 0], "order": 1, "perDay": 20},
 "lapse": {"delays": [10], "leechAction": 1, "leechFails": 8, "minInt": 1, "mult": 0},
 "rev": {"bury": false, "ease4": 1.3, "ivlFct": 1, "maxIvl": 36500, "perDay": 200, "hardFactor": 1.2}}})";

// The preamble ends by opening the document that `latexPost` in models() closes; the two have to
// stay a pair.
constexpr char kLatexPre[] = "\\documentclass[12pt]{article}\n\\special{papersize=3in,5in}\n"
                             "\\usepackage[utf8]{inputenc}\n\\usepackage{amssymb,amsmath}\n\\pagestyle{empty}\n"
                             "\\setlength{\\parindent}{0in}\n\\begin{document}\n";

// Anki's checksum of a note: the first 32 bits of the SHA-1 of its sort field.
std::int64_t checksum(const std::string& sortText)
{
    const auto digest = Sha1::of(sortText);
    // The first byte is the highest: 01 02 03 04 gives 0x01020304, or 16909060. Widening to 64
    // bits before the shift keeps a first byte of 0x80 or more from making the checksum negative.
    return std::int64_t(digest[0]) << 24 | std::int64_t(digest[1]) << 16 | std::int64_t(digest[2]) << 8 | digest[3];
}

// Adds one member to the object the caller has open, keyed by the id as text, as JSON keys must be
// strings; the same id is repeated as a number inside.
void deck(JsonWriter& json, std::int64_t id, const std::string& name, std::int64_t modified)
{
    json.key(std::to_string(id));
    json.beginObject();
    json.key("id");
    json.value(id);
    json.key("name");
    json.value(name);
    json.key("mod");
    json.value(modified);
    json.key("usn");
    json.value(std::int64_t{0});
    for (const char* today : {"lrnToday", "revToday", "newToday", "timeToday"}) {
        json.key(today);
        json.beginArray();
        json.value(std::int64_t{0});
        json.value(std::int64_t{0});
        json.endArray();
    }
    json.key("collapsed");
    json.value(false);
    json.key("desc");
    json.value("");
    json.key("dyn");
    json.value(std::int64_t{0});
    json.key("conf");
    // Names the options group "1" in kDeckOptions.
    json.value(std::int64_t{1});
    json.key("extendNew");
    json.value(std::int64_t{10});
    json.key("extendRev");
    json.value(std::int64_t{50});
    json.endObject();
}

} // namespace

AnkiCollectionWriter::AnkiCollectionWriter(const std::string& path, const std::string& deckName, const NoteType& type,
                                           std::int64_t nowMs)
    : m_deckName(deckName),
      m_type(type),
      m_now(nowMs),
      m_noteId(nowMs),
      m_cardId(nowMs)
{
    sqlite3* db = nullptr;
    const int status = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // SQLite may hand back a handle even when opening fails. Owning it before the check lets
    // fail() read its error and gets it closed when the constructor throws.
    m_db.reset(db);
    if (status != SQLITE_OK) {
        fail();
    }
    execute("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF;");
    // This fails when the file already has these tables, so `path` should name a new or empty
    // file.
    execute(kSchema);
    // One transaction around all inserts saves a commit for each row.
    execute("BEGIN");
    // The statements are compiled once and reused for every row; they can be prepared only now
    // that their tables exist.
    m_note = prepare("INSERT INTO notes VALUES (?, ?, ?, ?, 0, '', ?, ?, ?, 0, '')");
    // Type and queue 0 make a new card, for which `due` is its place in the queue of new cards.
    // addReview does not change this row, so a card with logged reviews still counts as new.
    m_card = prepare("INSERT INTO cards VALUES (?, ?, ?, ?, ?, 0, 0, 0, ?, 0, 0, 0, 0, 0, 0, 0, 0, '')");
    m_review = prepare("INSERT INTO revlog VALUES (?, ?, 0, ?, 0, 0, 0, 0, 0)");
}

void AnkiCollectionWriter::Closer::operator()(sqlite3* db) const
{
    sqlite3_close(db);
}

void AnkiCollectionWriter::Finalizer::operator()(sqlite3_stmt* statement) const
{
    sqlite3_finalize(statement);
}

// The returned ids are in template order, so the id at index 1 belongs to the second template.
// `fields` must follow the order of the note type's fields, and none may contain U+001F, which
// separates them in the row.
std::vector<std::int64_t> AnkiCollectionWriter::addNote(const std::vector<std::string>& fields,
                                                        const std::string& sortText, const std::string& guid)
{
    std::string joined;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // An empty field still gets its separator, so the fields after it keep their places: "a",
        // "" and "b" become "a\x1f\x1fb".
        joined += (i == 0 ? "" : "\x1f") + fields[i];
    }
    // With `m_now` 1000 and two templates, the first note is 1001 with cards 1001 and 1002, the
    // second 1002 with cards 1003 and 1004. Notes and cards may share numbers, as each table has
    // its own keys.
    const std::int64_t note = ++m_noteId;
    // Modification times of notes and cards are in seconds, while ids are in milliseconds.
    const std::int64_t modified = m_now / 1000;
    sqlite3_bind_int64(m_note.get(), 1, note);
    sqlite3_bind_text(m_note.get(), 2, guid.c_str(), -1, SQLITE_TRANSIENT);
    // The note type's id, which has to match the one models() writes.
    sqlite3_bind_int64(m_note.get(), 3, m_now + 1);
    sqlite3_bind_int64(m_note.get(), 4, modified);
    sqlite3_bind_text(m_note.get(), 5, joined.c_str(), int(joined.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(m_note.get(), 6, sortText.c_str(), int(sortText.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(m_note.get(), 7, checksum(sortText));
    step(m_note);
    // The position rises once for each note, not for each card, so the cards of one note share the
    // same `due`.
    ++m_position;
    std::vector<std::int64_t> cards;
    for (std::size_t ord = 0; ord < m_type.templates.size(); ++ord) {
        cards.push_back(++m_cardId);
        sqlite3_bind_int64(m_card.get(), 1, cards.back());
        sqlite3_bind_int64(m_card.get(), 2, note);
        // The deck's id, as written by decks().
        sqlite3_bind_int64(m_card.get(), 3, m_now);
        sqlite3_bind_int64(m_card.get(), 4, std::int64_t(ord));
        sqlite3_bind_int64(m_card.get(), 5, modified);
        sqlite3_bind_int64(m_card.get(), 6, m_position);
        step(m_card);
    }
    return cards;
}

// A review log's id is its time in milliseconds and must be unique: two reviews in the same millisecond
// are told apart by a millisecond more, as Anki does.
void AnkiCollectionWriter::addReview(std::int64_t card, std::int64_t timeMs, bool right)
{
    // Ids are unique across all cards, so a review of another card can take the millisecond too.
    // Two reviews at 5000 are stored as 5000 and 5001.
    for (std::int64_t id = timeMs;; ++id) {
        sqlite3_bind_int64(m_review.get(), 1, id);
        sqlite3_bind_int64(m_review.get(), 2, card);
        // In Anki's terms a right answer is "good" and a wrong one "again".
        sqlite3_bind_int64(m_review.get(), 3, right ? 3 : 1);
        const int status = sqlite3_step(m_review.get());
        // The statement has to be reset before it can be bound again for the next try; the
        // connection keeps the error of the failed step for the check below.
        sqlite3_reset(m_review.get());
        if (status == SQLITE_DONE) {
            return;
        }
        // Only a taken id is worth another try. Any other error, such as a full disk, would come
        // back for each id and keep the loop going forever. The extended code is needed because
        // the plain one does not tell which constraint failed.
        if (sqlite3_extended_errcode(m_db.get()) != SQLITE_CONSTRAINT_PRIMARYKEY) {
            fail();
        }
    }
}

void AnkiCollectionWriter::finish()
{
    // The row goes in before COMMIT, so that it belongs to the same transaction as the notes.
    insertCollectionRow();
    execute("COMMIT");
    // sqlite3_close refuses to close while a statement is still open, so all three are finalized
    // first.
    m_note.reset();
    m_card.reset();
    m_review.reset();
    if (sqlite3_close(m_db.get()) != SQLITE_OK) {
        fail();
    }
    // The handle is given up only after a successful close, which keeps the Closer from closing it
    // twice. On failure it is still owned, and fail() can read its error. No other method may be
    // called after this.
    m_db.release();
}

void AnkiCollectionWriter::insertCollectionRow()
{
    JsonWriter conf;
    conf.beginObject();
    conf.key("activeDecks");
    conf.beginArray();
    conf.value(m_now);
    conf.endArray();
    conf.key("curDeck");
    conf.value(m_now);
    conf.key("curModel");
    conf.value(m_now + 1);
    conf.key("nextPos");
    // The place the next new note will take, one past the last `due` given out.
    conf.value(m_position + 1);
    conf.key("sortType");
    conf.value("noteFld");
    conf.key("sortBackwards");
    conf.value(false);
    conf.key("addToCur");
    conf.value(true);
    conf.key("collapseTime");
    conf.value(std::int64_t{1200});
    conf.key("timeLim");
    conf.value(std::int64_t{0});
    conf.key("estTimes");
    conf.value(true);
    conf.key("dueCounts");
    conf.value(true);
    conf.key("newSpread");
    conf.value(std::int64_t{0});
    conf.endObject();

    // The fixed 11 is the schema version, in which note types, decks and options are JSON in this
    // row.
    const Statement row = prepare("INSERT INTO col VALUES (1, ?, ?, ?, 11, 0, 0, 0, ?, ?, ?, ?, '{}')");
    // In the order of the columns conf, models, decks and dconf, which are parameters 4 to 7.
    const std::string texts[] = {conf.text(), models(), decks(), kDeckOptions};
    // The creation time is in seconds, cut down to the start of its UTC day by integer division:
    // 1700000000000 ms gives 1700000000 s, then day 19675, then 1699920000. The two times after it
    // stay in milliseconds.
    sqlite3_bind_int64(row.get(), 1, m_now / 1000 / 86400 * 86400);
    sqlite3_bind_int64(row.get(), 2, m_now);
    sqlite3_bind_int64(row.get(), 3, m_now);
    for (int i = 0; i < 4; ++i) {
        sqlite3_bind_text(row.get(), 4 + i, texts[i].c_str(), int(texts[i].size()), SQLITE_TRANSIENT);
    }
    step(row);
}

std::string AnkiCollectionWriter::models() const
{
    JsonWriter json;
    json.beginObject();
    json.key(std::to_string(m_now + 1));
    json.beginObject();
    json.key("id");
    json.value(m_now + 1);
    json.key("name");
    json.value(m_type.name);
    json.key("type");
    // Type 0 is a standard note type, where each template makes a card; a cloze type would be 1.
    json.value(std::int64_t{0});
    json.key("mod");
    json.value(m_now / 1000);
    json.key("usn");
    json.value(std::int64_t{0});
    json.key("sortf");
    // The first field is the sort field, so the `sortText` given to addNote should be the text of
    // that field.
    json.value(std::int64_t{0});
    json.key("did");
    json.value(m_now);
    json.key("tmpls");
    json.beginArray();
    for (std::size_t ord = 0; ord < m_type.templates.size(); ++ord) {
        const CardTemplate& card = m_type.templates[ord];
        json.beginObject();
        json.key("name");
        json.value(card.name);
        json.key("ord");
        json.value(std::int64_t(ord));
        json.key("qfmt");
        json.value(card.front);
        json.key("afmt");
        json.value(card.back);
        json.key("bqfmt");
        json.value("");
        json.key("bafmt");
        json.value("");
        json.key("did");
        json.null();
        json.endObject();
    }
    json.endArray();
    json.key("flds");
    json.beginArray();
    for (std::size_t ord = 0; ord < m_type.fields.size(); ++ord) {
        json.beginObject();
        json.key("name");
        json.value(m_type.fields[ord]);
        json.key("ord");
        json.value(std::int64_t(ord));
        json.key("sticky");
        json.value(false);
        json.key("rtl");
        json.value(false);
        json.key("font");
        json.value("Arial");
        json.key("size");
        json.value(std::int64_t{20});
        json.key("media");
        json.beginArray();
        json.endArray();
        json.endObject();
    }
    json.endArray();
    json.key("css");
    json.value(m_type.css);
    json.key("latexPre");
    json.value(kLatexPre);
    json.key("latexPost");
    json.value("\\end{document}");
    json.key("tags");
    json.beginArray();
    json.endArray();
    json.key("vers");
    json.beginArray();
    json.endArray();
    // Which fields a card needs to be made: the first side's text or picture field of each template.
    json.key("req");
    json.beginArray();
    for (std::size_t ord = 0; ord < m_type.templates.size(); ++ord) {
        json.beginArray();
        json.value(std::int64_t(ord));
        json.value("any");
        json.beginArray();
        // The field index is the template's own ordinal, giving [[0,"any",[0]],[1,"any",[1]]] for
        // two templates. The note type must therefore list the field that template n shows first
        // at index n.
        json.value(std::int64_t(ord));
        json.endArray();
        json.endArray();
    }
    json.endArray();
    json.endObject();
    json.endObject();
    return json.text();
}

std::string AnkiCollectionWriter::decks() const
{
    JsonWriter json;
    json.beginObject();
    // Anki expects the deck with id 1 to exist, so it is written though no card here goes into it.
    deck(json, 1, "Default", m_now / 1000);
    deck(json, m_now, m_deckName, m_now / 1000);
    json.endObject();
    return json.text();
}

void AnkiCollectionWriter::execute(const std::string& sql)
{
    // sqlite3_exec runs all statements in the string in turn and stops at the first that fails.
    if (sqlite3_exec(m_db.get(), sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        fail();
    }
}

AnkiCollectionWriter::Statement AnkiCollectionWriter::prepare(const char* sql)
{
    sqlite3_stmt* statement = nullptr;
    const int status = sqlite3_prepare_v2(m_db.get(), sql, -1, &statement, nullptr);
    Statement held(statement);
    if (status != SQLITE_OK) {
        fail();
    }
    return held;
}

// For statements that return no rows: a row would count as a failure. The reset comes before the
// check, so the statement is ready again either way; it keeps its bindings, so callers bind each
// parameter anew.
void AnkiCollectionWriter::step(const Statement& statement)
{
    const int status = sqlite3_step(statement.get());
    sqlite3_reset(statement.get());
    if (status != SQLITE_DONE) {
        fail();
    }
}

void AnkiCollectionWriter::fail()
{
    // There is no handle only when SQLite could not allocate one. The system error is 0 when the
    // failure did not come from the operating system, as with a broken constraint, and EIO then
    // stands in so that a Failure never carries 0.
    const int error = m_db ? sqlite3_system_errno(m_db.get()) : ENOMEM;
    throw Failure{error != 0 ? error : EIO};
}

} // namespace sumire
