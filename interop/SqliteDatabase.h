#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace sumire {

// A SQLite database from outside, opened to be read only: nothing of it is written, its views and triggers
// are off, its schema is not trusted to call functions, and its texts are capped. Every failure of SQLite,
// a damaged file included, raises DeckError DamagedCollection.
class SqliteDatabase {
public:
    // One statement, stepped row by row.
    class Statement {
    public:
        Statement(SqliteDatabase& database, std::string_view sql);
        ~Statement();
        Statement(const Statement&) = delete;
        Statement& operator=(const Statement&) = delete;

        void bind(int parameter, std::string_view text);
        // False once the rows are done.
        bool step();
        std::int64_t integer(int column) const;
        // A text or blob column's bytes; empty for NULL.
        std::string_view text(int column) const;

    private:
        sqlite3_stmt* m_statement = nullptr;
    };

    // `path` is a file of our own; ":memory:" opens an empty database for the JSON functions.
    explicit SqliteDatabase(const std::string& path);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    bool hasTable(std::string_view name);

private:
    sqlite3* m_database = nullptr;
};

} // namespace sumire
