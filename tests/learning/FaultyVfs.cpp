/*
 * Puts a thin SQLite file layer over the default one, so that a test can make writes and syncs
 * fail at will. install() registers a copy of the default layer with another name, file size and
 * open call; faultyOpen lets the base layer open its own file and puts g_methods in front of it.
 * One flag governs all files opened this way, and install() must run before a database is opened
 * under kName.
 */
#include "learning/FaultyVfs.h"

#include <sqlite3.h>

namespace sumire::test {

namespace {

// Read at each write and sync, so a change also takes effect on files already open.
bool g_failing = false;
sqlite3_vfs* g_base = nullptr;
// SQLite keeps the pointer it is given at registration, so this has to outlive every connection.
sqlite3_vfs g_vfs;

// Our file: the base layer's file follows it in the same block, as SQLite allots szOsFile for both.
struct FaultyFile {
    // Must stay the first member: SQLite passes a sqlite3_file pointer, which is cast back to
    // FaultyFile.
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_file* realOf(sqlite3_file* file)
{
    return reinterpret_cast<FaultyFile*>(file)->real;
}

int faultyWrite(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset)
{
    // A failing write never reaches the real file, so its bytes stay as they were.
    return g_failing ? SQLITE_IOERR_WRITE : realOf(file)->pMethods->xWrite(realOf(file), data, amount, offset);
}

int faultySync(sqlite3_file* file, int flags)
{
    return g_failing ? SQLITE_IOERR_FSYNC : realOf(file)->pMethods->xSync(realOf(file), flags);
}

sqlite3_file* r(sqlite3_file* file)
{
    return realOf(file);
}

// Every call but a write and a sync goes straight to the base layer's file.
const sqlite3_io_methods g_methods = {
    3,
    [](sqlite3_file* f) { return r(f)->pMethods->xClose(r(f)); },
    [](sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
        return r(f)->pMethods->xRead(r(f), data, amount, offset);
    },
    faultyWrite,
    [](sqlite3_file* f, sqlite3_int64 size) { return r(f)->pMethods->xTruncate(r(f), size); },
    faultySync,
    [](sqlite3_file* f, sqlite3_int64* size) { return r(f)->pMethods->xFileSize(r(f), size); },
    [](sqlite3_file* f, int lock) { return r(f)->pMethods->xLock(r(f), lock); },
    [](sqlite3_file* f, int lock) { return r(f)->pMethods->xUnlock(r(f), lock); },
    [](sqlite3_file* f, int* out) { return r(f)->pMethods->xCheckReservedLock(r(f), out); },
    [](sqlite3_file* f, int op, void* arg) { return r(f)->pMethods->xFileControl(r(f), op, arg); },
    [](sqlite3_file* f) { return r(f)->pMethods->xSectorSize(r(f)); },
    [](sqlite3_file* f) { return r(f)->pMethods->xDeviceCharacteristics(r(f)); },
    [](sqlite3_file* f, int region, int size, int extend, void volatile** out) {
        return r(f)->pMethods->xShmMap(r(f), region, size, extend, out);
    },
    [](sqlite3_file* f, int offset, int n, int flags) { return r(f)->pMethods->xShmLock(r(f), offset, n, flags); },
    [](sqlite3_file* f) { r(f)->pMethods->xShmBarrier(r(f)); },
    [](sqlite3_file* f, int remove) { return r(f)->pMethods->xShmUnmap(r(f), remove); },
    [](sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
        return r(f)->pMethods->xFetch(r(f), offset, amount, out);
    },
    [](sqlite3_file* f, sqlite3_int64 offset, void* page) { return r(f)->pMethods->xUnfetch(r(f), offset, page); },
};

int faultyOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
{
    auto* faulty = reinterpret_cast<FaultyFile*>(file);
    faulty->real = reinterpret_cast<sqlite3_file*>(faulty + 1);
    const int result = g_base->xOpen(g_base, name, faulty->real, flags, outFlags);
    // SQLite calls xClose even after a failed open unless pMethods is null, so a null from the
    // base layer is passed on.
    faulty->base.pMethods = faulty->real->pMethods ? &g_methods : nullptr;
    return result;
}

} // namespace

void FaultyVfs::install()
{
    // Filling g_vfs again would overwrite the list link SQLite keeps in it once it is registered.
    if (g_base) {
        return;
    }
    g_base = sqlite3_vfs_find(nullptr);
    g_vfs = *g_base;
    g_vfs.zName = kName;
    g_vfs.szOsFile = static_cast<int>(sizeof(FaultyFile)) + g_base->szOsFile;
    g_vfs.xOpen = faultyOpen;
    // The 0 keeps the default layer as the default; only connections that name this one get it.
    sqlite3_vfs_register(&g_vfs, 0);
}

void FaultyVfs::setFailing(bool failing)
{
    g_failing = failing;
}

} // namespace sumire::test
