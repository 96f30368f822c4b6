/*
 * Looks up the SQLite functions by name in the system's library at run time and gathers their
 * addresses in one table, which `calls()` builds on first use and hands out from then on.
 */
#include "learning/Sqlite.h"

#include "platform/posix/SystemLibrary.h"

#include <optional>

namespace sumire {

namespace {

std::optional<Sqlite> load()
{
    const SystemLibrary library(Sqlite::kLibrary);
    Sqlite sqlite{};
#define SUMIRE_SQLITE_CALL(name) library.find(sqlite.name, "sqlite3_" #name)
    // The chain stops at the first name not found, leaving later pointers null, so the table
    // counts only when every lookup succeeded.
    const bool found =
        SUMIRE_SQLITE_CALL(open_v2) && SUMIRE_SQLITE_CALL(close_v2) && SUMIRE_SQLITE_CALL(busy_timeout) &&
        SUMIRE_SQLITE_CALL(exec) && SUMIRE_SQLITE_CALL(prepare_v2) && SUMIRE_SQLITE_CALL(step) &&
        SUMIRE_SQLITE_CALL(reset) && SUMIRE_SQLITE_CALL(finalize) && SUMIRE_SQLITE_CALL(clear_bindings) &&
        SUMIRE_SQLITE_CALL(bind_int) && SUMIRE_SQLITE_CALL(bind_int64) && SUMIRE_SQLITE_CALL(bind_double) &&
        SUMIRE_SQLITE_CALL(bind_text) && SUMIRE_SQLITE_CALL(column_int) && SUMIRE_SQLITE_CALL(column_int64) &&
        SUMIRE_SQLITE_CALL(column_double) && SUMIRE_SQLITE_CALL(changes) && SUMIRE_SQLITE_CALL(errcode) &&
        SUMIRE_SQLITE_CALL(extended_errcode) && SUMIRE_SQLITE_CALL(system_errno);
#undef SUMIRE_SQLITE_CALL
    return found ? std::optional(sqlite) : std::nullopt;
}

} // namespace

const Sqlite* Sqlite::calls()
{
    // Initialized once, even when threads arrive together; a failed load is kept too, so later
    // calls return null without trying again.
    static const std::optional<Sqlite> loaded = load();
    return loaded ? &*loaded : nullptr;
}

} // namespace sumire
