/*
 * Runs queries on a SQLite file or on an empty in-memory database. The constructor does the whole
 * setup, from the URI and the limits to the collation, before a statement can be prepared. A
 * Statement is then bound, stepped until step() returns false, and read column by column after
 * each true. It keeps only SQLite's own handle, so it must be destroyed before its database:
 * sqlite3_close() refuses to close while a statement is left.
 */
#include "interop/SqliteDatabase.h"

#include "interop/DeckError.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <string>

namespace sumire {

namespace {

// Far above any note's fields, far below what would strain memory.
constexpr int kMaxLength = 64 * 1024 * 1024;

void check(int result)
{
    if (result != SQLITE_OK) {
        throw DeckError(DeckError::DamagedCollection);
    }
}

// A URI for a file of ours, so that SQLite opens it as immutable: no lock, no journal, nothing beside it.
std::string immutableUri(const std::string& path)
{
    std::string uri = "file:";
    for (const char c : path) {
        // Bytes of a UTF-8 sequence may be negative as char, for which isalnum() is undefined.
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += c;
        } else {
            // Encoding keeps a '?', '#' or '%' in the path from being read as URI syntax. A space,
            // 0x20, becomes %20: the high four bits give the 2, the low four the 0.
            static const char kHex[] = "0123456789ABCDEF";
            uri += '%';
            uri += kHex[byte >> 4];
            uri += kHex[byte & 15];
        }
    }
    return uri + "?immutable=1";
}

// Anki's collation for names: Unicode case folding. Its order does not matter to a reader that only reads,
// but a statement on a column declared with it fails when SQLite does not know it.
int compareFolded(void*, int leftSize, const void* left, int rightSize, const void* right)
{
    const std::string_view a(static_cast<const char*>(left), static_cast<std::size_t>(leftSize));
    const std::string_view b(static_cast<const char*>(right), static_cast<std::size_t>(rightSize));
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const int x = std::tolower(static_cast<unsigned char>(a[i]));
        const int y = std::tolower(static_cast<unsigned char>(b[i]));
        if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    // With the common part equal the shorter text comes first, so "ab" sorts before "ABC".
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

} // namespace

SqliteDatabase::SqliteDatabase(const std::string& path)
{
    const bool memory = path == ":memory:";
    // Only the URI flag makes SQLite parse the "file:" prefix and the immutable parameter. NOMUTEX
    // drops SQLite's lock on the connection, so one thread at a time may use it.
    const int result =
        sqlite3_open_v2(memory ? path.c_str() : immutableUri(path).c_str(), &m_database,
                        SQLITE_OPEN_READONLY | (memory ? 0 : SQLITE_OPEN_URI) | SQLITE_OPEN_NOMUTEX, nullptr);
    if (result != SQLITE_OK) {
        // SQLite can hand back a connection even when opening fails, and no destructor runs after
        // a throwing constructor.
        sqlite3_close(m_database);
        throw DeckError(DeckError::DamagedCollection);
    }
    sqlite3_db_config(m_database, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(m_database, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(m_database, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    sqlite3_db_config(m_database, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    // A longer text or blob fails its statement, which comes out as DamagedCollection.
    sqlite3_limit(m_database, SQLITE_LIMIT_LENGTH, kMaxLength);
    sqlite3_limit(m_database, SQLITE_LIMIT_ATTACHED, 0);
    sqlite3_create_collation(m_database, "unicase", SQLITE_UTF8, nullptr, compareFolded);
}

SqliteDatabase::~SqliteDatabase()
{
    sqlite3_close(m_database);
}

bool SqliteDatabase::hasTable(std::string_view name)
{
    Statement statement(*this, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?");
    statement.bind(1, name);
    return statement.step();
}

SqliteDatabase::Statement::Statement(SqliteDatabase& database, std::string_view sql)
{
    // SQLite reads the file lazily, so a file that is no database passes the constructor and fails
    // here. The length is passed along, so `sql` needs no terminator.
    const int result =
        sqlite3_prepare_v2(database.m_database, sql.data(), static_cast<int>(sql.size()), &m_statement, nullptr);
    if (result != SQLITE_OK) {
        sqlite3_finalize(m_statement);
        throw DeckError(DeckError::DamagedCollection);
    }
}

SqliteDatabase::Statement::~Statement()
{
    sqlite3_finalize(m_statement);
}

void SqliteDatabase::Statement::bind(int parameter, std::string_view text)
{
    // Parameters count from 1, columns from 0. TRANSIENT makes SQLite copy the text, so the
    // caller's bytes need not last until step().
    check(sqlite3_bind_text(m_statement, parameter, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
}

bool SqliteDatabase::Statement::step()
{
    const int result = sqlite3_step(m_statement);
    if (result == SQLITE_ROW) {
        return true;
    }
    if (result == SQLITE_DONE) {
        return false;
    }
    throw DeckError(DeckError::DamagedCollection);
}

std::int64_t SqliteDatabase::Statement::integer(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

std::string_view SqliteDatabase::Statement::text(int column) const
{
    // The view points into SQLite's memory and holds only until the next step() or the statement's
    // end. A blob of no bytes also comes back as null, hence as an empty view.
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(m_statement, column));
    const int size = sqlite3_column_bytes(m_statement, column);
    return bytes ? std::string_view(bytes, static_cast<std::size_t>(size)) : std::string_view();
}

} // namespace sumire
