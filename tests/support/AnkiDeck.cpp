/*
 * Builds Anki packages for tests: note types, decks, notes, media and reviews are gathered in
 * memory, then written as an SQLite collection inside a zip archive. Ids returned by addNoteType
 * and addDeck are passed to addNote, which also creates the cards; addReview needs those cards to
 * exist. write calls entries, which has writeCollection fill a scratch file and adds the media and
 * their list, and writeZip packs the result. The layout decides whether types and decks are stored
 * as JSON or as tables with protobuf blobs, and whether entries are compressed with zstd.
 */
#include "support/AnkiDeck.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <zip.h>
#include <zstd.h>

#include <cstring>
#include <set>
#include <stdexcept>

namespace sumire::test {

namespace {

// The message belongs to SQLite and is released with sqlite3_free, so it is copied before the
// throw.
void exec(sqlite3* db, const std::string& sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "?";
        sqlite3_free(error);
        throw std::runtime_error(message + " in " + sql);
    }
}

// Runs `sql` with the texts, blobs or integers bound in order.
struct Bound {
    enum Kind { Text, Blob, Integer } kind;
    // Holds the bytes of a Blob as well as the characters of a Text; the integer below is used by
    // Integer alone.
    std::string text;
    std::int64_t integer = 0;
};

Bound text(std::string value)
{
    return {Bound::Text, std::move(value), 0};
}
Bound blob(std::string value)
{
    return {Bound::Blob, std::move(value), 0};
}
Bound integer(std::int64_t value)
{
    return {Bound::Integer, {}, value};
}

// Meant for statements that return no rows: a step that yields a row gives SQLITE_ROW and is
// reported as an error.
void run(sqlite3* db, const std::string& sql, const std::vector<Bound>& values)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        throw std::runtime_error(sqlite3_errmsg(db));
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
        // SQLite numbers its parameters from 1.
        const int at = static_cast<int>(i + 1);
        const Bound& value = values[i];
        if (value.kind == Bound::Integer) {
            sqlite3_bind_int64(statement, at, value.integer);
        } else if (value.kind == Bound::Text) {
            // The length is passed explicitly, so a zero byte does not end the value.
            // SQLITE_TRANSIENT makes SQLite take its own copy.
            sqlite3_bind_text(statement, at, value.text.data(), static_cast<int>(value.text.size()), SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_blob(statement, at, value.text.data(), static_cast<int>(value.text.size()), SQLITE_TRANSIENT);
        }
    }
    const int result = sqlite3_step(statement);
    // Done before the result is looked at, so the statement is released on failure too.
    // sqlite3_close refuses a connection that still has statements.
    sqlite3_finalize(statement);
    if (result != SQLITE_DONE) {
        throw std::runtime_error(sqlite3_errmsg(db));
    }
}

// Compares byte by byte, and where one name begins the other the shorter comes first: "ab" against
// "abc" gives 2 - 3 = -1.
int unicase(void*, int a, const void* x, int b, const void* y)
{
    const int common = std::min(a, b);
    const int order = std::memcmp(x, y, static_cast<std::size_t>(common));
    return order != 0 ? order : a - b;
}

std::string jsonString(const std::string& text)
{
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string joined(const std::vector<std::string>& parts, const std::string& separator)
{
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        out += (i == 0 ? "" : separator) + parts[i];
    }
    return out;
}

// Collects the numbers of the cloze marks over all fields: "{{c1::a}} {{c2::b}} {{c1::c}}" gives 1
// and 2, since a set keeps a repeated number once.
std::set<int> clozeNumbers(const std::vector<std::string>& fields)
{
    std::set<int> numbers;
    for (const std::string& field : fields) {
        std::size_t pos = 0;
        while ((pos = field.find("{{c", pos)) != std::string::npos) {
            // Steps past the opening only, so a mark nested inside another is found as well.
            pos += 3;
            const int number = std::atoi(field.c_str() + pos);
            // atoi gives 0 where no digits follow, so text such as "{{comment}}" makes no card.
            if (number > 0) {
                numbers.insert(number);
            }
        }
    }
    return numbers;
}

} // namespace

std::int64_t AnkiDeck::addNoteType(const std::string& name, bool cloze, std::vector<std::string> fields,
                                   Templates templates)
{
    // Types, decks and notes draw from one counter, so no id is used twice within a deck.
    const std::int64_t id = ++m_nextId;
    m_types[id] = {name, cloze, std::move(fields), std::move(templates)};
    return id;
}

std::int64_t AnkiDeck::addDeck(std::vector<std::string> levels)
{
    const std::int64_t id = ++m_nextId;
    m_decks[id] = std::move(levels);
    return id;
}

std::int64_t AnkiDeck::addNote(std::int64_t type, std::int64_t deck, std::vector<std::string> fields,
                               const std::string& tags)
{
    const std::int64_t id = ++m_nextId;
    // Throws std::out_of_range for an unknown type. The deck id is not checked.
    const NoteType& noteType = m_types.at(type);
    if (noteType.cloze) {
        // Reads the fields before they are moved into m_notes below. Ordinals start at 0, so
        // {{c3::...}} becomes ordinal 2, and a note without cloze marks gets no card.
        for (const int number : clozeNumbers(fields)) {
            m_cards.push_back({id, deck, number - 1});
        }
    } else {
        // An ordinary note gets one card for each template of its type, even if its fields are
        // empty.
        for (std::size_t i = 0; i < noteType.templates.size(); ++i) {
            m_cards.push_back({id, deck, static_cast<std::int64_t>(i)});
        }
    }
    m_notes[id] = {type, std::move(fields), tags};
    return id;
}

void AnkiDeck::addMedia(const std::string& name, const std::string& bytes)
{
    m_media.push_back({name, bytes});
}

// The time becomes the primary key of the review log, so two reviews with the same time make
// writeCollection throw.
void AnkiDeck::addReview(std::int64_t note, std::int64_t ordinal, std::int64_t time, int ease, int type)
{
    for (std::size_t i = 0; i < m_cards.size(); ++i) {
        if (m_cards[i].note == note && m_cards[i].ordinal == ordinal) {
            // A card's id is its place in m_cards counted from 1. writeCollection numbers the
            // cards the same way, and the two must stay in step.
            m_reviews.push_back({static_cast<std::int64_t>(i + 1), time, ease, type});
            return;
        }
    }
    throw std::runtime_error("no such card");
}

void AnkiDeck::writeCollection(const std::string& path) const
{
    // entries writes two collections to the same path; without this the second would meet the
    // tables of the first and CREATE TABLE would fail.
    std::remove(path.c_str());
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        throw std::runtime_error("cannot create " + path);
    }
    // The tables of the latest layout name this collation, and SQLite needs it registered on the
    // connection before it can build or fill their indexes.
    sqlite3_create_collation(db, "unicase", SQLITE_UTF8, nullptr, unicase);
    const bool latest = m_layout == Layout::Latest;
    exec(db, "BEGIN");
    exec(db, "CREATE TABLE col (id integer primary key, crt integer, mod integer, scm integer, ver integer, "
             "dty integer, usn integer, ls integer, conf text, models text, decks text, dconf text, tags text)");
    exec(db, "CREATE TABLE notes (id integer primary key, guid text, mid integer, mod integer, usn integer, "
             "tags text, flds text, sfld integer, csum integer, flags integer, data text)");
    exec(db, "CREATE TABLE cards (id integer primary key, nid integer, did integer, ord integer, mod integer, "
             "usn integer, type integer, queue integer, due integer, ivl integer, factor integer, reps integer, "
             "lapses integer, left integer, odue integer, odid integer, flags integer, data text)");
    exec(db, "CREATE TABLE revlog (id integer primary key, cid integer, usn integer, ease integer, ivl integer, "
             "lastIvl integer, factor integer, time integer, type integer)");
    for (const Review& review : m_reviews) {
        run(db, "INSERT INTO revlog VALUES (?, ?, 0, ?, 0, 0, 0, 0, ?)",
            {integer(review.time), integer(review.card), integer(review.ease), integer(review.type)});
    }
    // Both start as an open JSON object. A length above 1 later tells that an entry is already
    // there and a comma is due.
    std::string models = "{", decks = "{";
    if (latest) {
        exec(db, "CREATE TABLE notetypes (id integer primary key, name text not null collate unicase, "
                 "mtime_secs integer, usn integer, config blob)");
        exec(db, "CREATE UNIQUE INDEX idx_notetypes_name ON notetypes (name)");
        exec(db, "CREATE TABLE fields (ntid integer, ord integer, name text collate unicase, config blob, "
                 "primary key (ntid, ord))");
        exec(db, "CREATE TABLE templates (ntid integer, ord integer, name text collate unicase, mtime_secs "
                 "integer, usn integer, config blob, primary key (ntid, ord))");
        exec(db, "CREATE TABLE decks (id integer primary key, name text collate unicase, mtime_secs integer, "
                 "usn integer, common blob, kind blob)");
        exec(db, "CREATE UNIQUE INDEX idx_decks_name ON decks (name)");
        for (const auto& [id, type] : m_types) {
            // The config is a protobuf message: field 1 is 1 for a cloze type and 0 otherwise, and
            // field 3 holds the style sheet.
            run(db, "INSERT INTO notetypes VALUES (?, ?, 0, 0, ?)",
                {integer(id), text(type.name), blob(varintField(1, type.cloze ? 1 : 0) + bytesField(3, "css"))});
            for (std::size_t i = 0; i < type.fields.size(); ++i) {
                run(db, "INSERT INTO fields VALUES (?, ?, ?, x'')",
                    {integer(id), integer(static_cast<std::int64_t>(i)), text(type.fields[i])});
            }
            for (std::size_t i = 0; i < type.templates.size(); ++i) {
                // Fields 1 and 2 carry the same two template halves that the JSON layout stores as
                // qfmt and afmt.
                run(db, "INSERT INTO templates VALUES (?, ?, ?, 0, 0, ?)",
                    {integer(id), integer(static_cast<std::int64_t>(i)), text("Card " + std::to_string(i + 1)),
                     blob(bytesField(1, type.templates[i].first) + bytesField(2, type.templates[i].second))});
            }
        }
        for (const auto& [id, levels] : m_decks) {
            // The levels of a deck name are separated by the byte 0x1F here and by "::" in the
            // JSON layout.
            run(db, "INSERT INTO decks VALUES (?, ?, 0, 0, x'', x'')", {integer(id), text(joined(levels, "\x1f"))});
        }
        // Types and decks are in their own tables now, so their columns in col are left empty.
        models = decks = "";
    } else {
        for (const auto& [id, type] : m_types) {
            std::vector<std::string> fields, templates;
            for (std::size_t i = 0; i < type.fields.size(); ++i) {
                fields.push_back("{\"name\":" + jsonString(type.fields[i]) + ",\"ord\":" + std::to_string(i) + "}");
            }
            for (std::size_t i = 0; i < type.templates.size(); ++i) {
                templates.push_back("{\"name\":\"Card\",\"ord\":" + std::to_string(i) +
                                    ",\"qfmt\":" + jsonString(type.templates[i].first) +
                                    ",\"afmt\":" + jsonString(type.templates[i].second) + "}");
            }
            models += (models.size() > 1 ? "," : "") + jsonString(std::to_string(id)) +
                      ":{\"id\":" + std::to_string(id) + ",\"name\":" + jsonString(type.name) +
                      ",\"type\":" + (type.cloze ? "1" : "0") + ",\"flds\":[" + joined(fields, ",") + "],\"tmpls\":[" +
                      joined(templates, ",") + "]}";
        }
        for (const auto& [id, levels] : m_decks) {
            decks += (decks.size() > 1 ? "," : "") + jsonString(std::to_string(id)) + ":{\"id\":" + std::to_string(id) +
                     ",\"name\":" + jsonString(joined(levels, "::")) + "}";
        }
        models += "}";
        decks += "}";
    }
    run(db, "INSERT INTO col VALUES (1, 0, 0, 0, ?, 0, 0, 0, '{}', ?, ?, '{}', '{}')",
        {integer(latest ? 18 : 11), text(models), text(decks)});
    for (const auto& [id, note] : m_notes) {
        run(db, "INSERT INTO notes VALUES (?, 'guid', ?, 0, 0, ?, ?, '', 0, 0, '')",
            {integer(id), integer(note.type), text(note.tags), text(joined(note.fields, "\x1f"))});
    }
    std::int64_t cardId = 1;
    for (const Card& card : m_cards) {
        run(db, "INSERT INTO cards VALUES (?, ?, ?, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '')",
            {integer(cardId++), integer(card.note), integer(card.deck), integer(card.ordinal)});
    }
    exec(db, "COMMIT");
    sqlite3_close(db);
}

AnkiDeck::Entries AnkiDeck::entries() const
{
    TempDir scratch;
    const std::string collection = scratch.file("collection");
    writeCollection(collection);
    // Read into memory now, because the Latest branch writes its dummy collection over the same
    // scratch file.
    const std::string bytes = readText(collection);
    Entries entries;
    if (m_layout == Layout::Latest) {
        entries.push_back({"meta", varintField(1, 3)});
        // The dummy collection for old readers, which the reader must pass over.
        AnkiDeck dummy(Layout::Legacy);
        const std::int64_t type = dummy.addNoteType("Basic", false, {"Front"}, {{"{{Front}}", "{{Front}}"}});
        dummy.addNote(type, dummy.addDeck({"Default"}), {"Please update to the latest Anki version."});
        dummy.writeCollection(collection);
        entries.push_back({"collection.anki2", readText(collection)});
        entries.push_back({"collection.anki21b", zstd(bytes)});
        std::string list;
        for (std::size_t i = 0; i < m_media.size(); ++i) {
            // Each file is a field 1 in the list, itself a message with the name and the size
            // before compression. The position in the list is the name of the zip entry, so list
            // and entries must be added in the same order.
            list += bytesField(1, bytesField(1, m_media[i].first) + varintField(2, m_media[i].second.size()));
            entries.push_back({std::to_string(i), zstd(m_media[i].second)});
        }
        entries.push_back({"media", zstd(list)});
    } else {
        entries.push_back({"collection.anki21", bytes});
        std::string map = "{";
        for (std::size_t i = 0; i < m_media.size(); ++i) {
            // The map leads from entry name to file name, as in {"0":"a.png"}.
            map += (i == 0 ? "" : ",") + jsonString(std::to_string(i)) + ":" + jsonString(m_media[i].first);
            entries.push_back({std::to_string(i), m_media[i].second});
        }
        entries.push_back({"media", map + "}"});
    }
    return entries;
}

void AnkiDeck::write(const std::string& path) const
{
    writeZip(path, entries());
}

// The entries must stay alive until zip_close returns: the sources only point to their bytes, and
// libzip reads them while closing.
void AnkiDeck::writeZip(const std::string& path, const Entries& entries, bool deflate)
{
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) {
        throw std::runtime_error("cannot create " + path);
    }
    for (const auto& [name, bytes] : entries) {
        zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // zip_file_add takes over the source only when it succeeds, so on failure it is freed
            // here.
            zip_source_free(source);
            throw std::runtime_error("cannot add " + name);
        }
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
    }
    // The archive is written at this point, so errors such as a full disk appear here and not when
    // entries are added.
    if (zip_close(archive) != 0) {
        throw std::runtime_error("cannot write " + path);
    }
}

std::string AnkiDeck::zstd(const std::string& bytes)
{
    // Room for the worst case, since data that does not compress can grow; the string is then cut
    // to the size really used.
    std::string out(ZSTD_compressBound(bytes.size()), '\0');
    const std::size_t size = ZSTD_compress(out.data(), out.size(), bytes.data(), bytes.size(), 3);
    out.resize(size);
    return out;
}

// Writes the key, which is the field number shifted by three with wire type 0, and then the value,
// each as a varint. Field 1 with value 300 gives 08 AC 02.
std::string AnkiDeck::varintField(std::uint32_t field, std::uint64_t value)
{
    std::string out;
    std::uint64_t key = std::uint64_t{field} << 3;
    for (std::uint64_t v : {key, value}) {
        // Seven bits at a time, lowest first, with the top bit set while more follow. Testing at
        // the end makes a value of 0 still write one byte.
        do {
            out += static_cast<char>((v & 0x7F) | (v > 0x7F ? 0x80 : 0));
            v >>= 7;
        } while (v);
    }
    return out;
}

// Reuses the varint form for key and length and then appends the bytes: field 3 with "css" gives
// 1A 03 and the three characters.
std::string AnkiDeck::bytesField(std::uint32_t field, const std::string& bytes)
{
    std::string out = varintField(field, bytes.size());
    // The key's wire type, in its lowest bits: 2 for a length-delimited field.
    out[0] = static_cast<char>(out[0] | 2);
    return out + bytes;
}

} // namespace sumire::test
