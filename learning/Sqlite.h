#pragma once

#include <sqlite3.h>

namespace sumire {

// The calls of SQLite that the learning record makes, from the system's library loaded with the first record
// that opens: the program's start and its first window do not wait for the library.
struct Sqlite {
    decltype(&::sqlite3_open_v2) open_v2;
    decltype(&::sqlite3_close_v2) close_v2;
    decltype(&::sqlite3_busy_timeout) busy_timeout;
    decltype(&::sqlite3_exec) exec;
    decltype(&::sqlite3_prepare_v2) prepare_v2;
    decltype(&::sqlite3_step) step;
    decltype(&::sqlite3_reset) reset;
    decltype(&::sqlite3_finalize) finalize;
    decltype(&::sqlite3_clear_bindings) clear_bindings;
    decltype(&::sqlite3_bind_int) bind_int;
    decltype(&::sqlite3_bind_int64) bind_int64;
    decltype(&::sqlite3_bind_double) bind_double;
    decltype(&::sqlite3_bind_text) bind_text;
    decltype(&::sqlite3_column_int) column_int;
    decltype(&::sqlite3_column_int64) column_int64;
    decltype(&::sqlite3_column_double) column_double;
    decltype(&::sqlite3_changes) changes;
    decltype(&::sqlite3_errcode) errcode;
    decltype(&::sqlite3_extended_errcode) extended_errcode;
    decltype(&::sqlite3_system_errno) system_errno;

    // The library's name, as a failure to load it tells.
    static constexpr const char* kLibrary = "libsqlite3.so.0";

    // The calls, loading the library the first time; null when it or one of the calls cannot be had.
    static const Sqlite* calls();
};

} // namespace sumire
