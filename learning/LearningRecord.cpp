#include "learning/LearningRecord.h"

#include "library/ProgramFolder.h"
#include "platform/posix/File.h"

#include <bit>
#include <sqlite3.h>

namespace sumire {

namespace {

const char* const kMessages[] = {
    "学習の記録のファイルを開けません。",
    "学習の記録のファイルが壊れています。",
    "学習の記録のファイルを他のプログラムが使用中です。",
    "学習の記録を書き込めません。",
    "学習の記録を読み込めません。",
    "学習の記録のファイルは新しい版のすみれ舎のものです。",
};

// The database's format, kept in its user_version; 0 is a database still empty.
constexpr int kFormat = 1;
// A database another process holds is waited for this long, which a learner does not notice, and no longer.
constexpr int kBusyMilliseconds = 200;

// The index covers every column the figures read, so that summing a book's answers reads the index alone.
const char* const kSchema = "BEGIN IMMEDIATE;"
                            "CREATE TABLE IF NOT EXISTS answers(time INTEGER NOT NULL, day INTEGER NOT NULL,"
                            " book TEXT NOT NULL, question INTEGER NOT NULL, digest INTEGER NOT NULL,"
                            " reverse INTEGER NOT NULL, right INTEGER NOT NULL);"
                            "CREATE INDEX IF NOT EXISTS answers_by_book ON answers(book, question, digest, day, right);"
                            "PRAGMA user_version = 1;"
                            "COMMIT;";

LearningRecord::Code codeFor(int result, LearningRecord::Code fallback)
{
    switch (result & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return LearningRecord::Damaged;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return LearningRecord::Busy;
    case SQLITE_CANTOPEN:
        return LearningRecord::CannotOpen;
    default:
        return fallback;
    }
}

// A prepared statement, finalised when it goes.
class Statement {
public:
    Statement(sqlite3* database, const char* sql) : m_result(sqlite3_prepare_v2(database, sql, -1, &m_statement, nullptr))
    {
    }
    ~Statement() { sqlite3_finalize(m_statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool prepared() const { return m_result == SQLITE_OK; }
    sqlite3_stmt* get() const { return m_statement; }

private:
    sqlite3_stmt* m_statement = nullptr;
    int m_result;
};

std::int64_t storedDigest(std::uint64_t digest)
{
    return std::bit_cast<std::int64_t>(digest);
}

std::uint64_t digestAt(sqlite3_stmt* statement, int column)
{
    return std::bit_cast<std::uint64_t>(sqlite3_column_int64(statement, column));
}

std::int32_t int32At(sqlite3_stmt* statement, int column)
{
    return static_cast<std::int32_t>(sqlite3_column_int64(statement, column));
}

} // namespace

LearningRecord::Error::Error(std::int32_t code) : sumire::Error(fromTable(code, kMessages)) {}

std::string LearningRecord::pathFor(const std::string& dataDirectory)
{
    return programFolderFile(dataDirectory, kFileName);
}

LearningRecord::LearningRecord(std::string path, std::string vfs) : m_path(std::move(path)), m_vfs(std::move(vfs)) {}

LearningRecord::~LearningRecord()
{
    close();
}

void LearningRecord::close() noexcept
{
    sqlite3_finalize(m_insert);
    m_insert = nullptr;
    sqlite3_close_v2(m_database);
    m_database = nullptr;
}

void LearningRecord::fail(Code fallback)
{
    const Code code = m_database ? codeFor(sqlite3_extended_errcode(m_database), fallback) : fallback;
    close();
    throw Error(code);
}

sqlite3* LearningRecord::database()
{
    if (m_database) {
        return m_database;
    }
    const int result = sqlite3_open_v2(m_path.c_str(), &m_database,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                       m_vfs.empty() ? nullptr : m_vfs.c_str());
    if (result != SQLITE_OK) {
        fail(CannotOpen);
    }
    sqlite3_busy_timeout(m_database, kBusyMilliseconds);
    prepareSchema();
    const char* insert = "INSERT INTO answers(time, day, book, question, digest, reverse, right)"
                         " VALUES(?, ?, ?, ?, ?, ?, ?)";
    if (sqlite3_prepare_v2(m_database, insert, -1, &m_insert, nullptr) != SQLITE_OK) {
        fail(CannotOpen);
    }
    return m_database;
}

void LearningRecord::prepareSchema()
{
    if (sqlite3_exec(m_database, "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;", nullptr, nullptr,
                     nullptr) != SQLITE_OK) {
        fail(CannotOpen);
    }
    int format = 0;
    {
        const Statement version(m_database, "PRAGMA user_version");
        if (!version.prepared() || sqlite3_step(version.get()) != SQLITE_ROW) {
            fail(ReadFailed);
        }
        format = sqlite3_column_int(version.get(), 0);
    }
    if (format > kFormat) {
        close();
        throw Error(NewerFormat);
    }
    if (format == 0 && sqlite3_exec(m_database, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
        fail(WriteFailed);
    }
}

void LearningRecord::add(const RecordedAnswer& answer)
{
    database();
    sqlite3_stmt* insert = m_insert;
    sqlite3_reset(insert);
    sqlite3_bind_int64(insert, 1, answer.time);
    sqlite3_bind_int(insert, 2, answer.day);
    sqlite3_bind_text(insert, 3, answer.book.data(), static_cast<int>(answer.book.size()), SQLITE_STATIC);
    sqlite3_bind_int(insert, 4, answer.index);
    sqlite3_bind_int64(insert, 5, storedDigest(answer.digest));
    sqlite3_bind_int(insert, 6, answer.direction == QuizDirection::Reverse ? 1 : 0);
    sqlite3_bind_int(insert, 7, answer.right ? 1 : 0);
    const int result = sqlite3_step(insert);
    sqlite3_reset(insert);
    sqlite3_clear_bindings(insert);
    if (result != SQLITE_DONE) {
        fail(WriteFailed);
    }
}

bool LearningRecord::absent() const
{
    return !m_database && !File::exists(m_path);
}

void LearningRecord::forEachAnswer(const std::string& book, const std::function<void(const RecordedAnswer&)>& visit)
{
    if (absent()) {
        return;
    }
    const Statement select(database(), "SELECT time, day, question, digest, reverse, right FROM answers"
                                       " WHERE book = ? ORDER BY rowid");
    if (!select.prepared()) {
        fail(ReadFailed);
    }
    sqlite3_bind_text(select.get(), 1, book.data(), static_cast<int>(book.size()), SQLITE_STATIC);
    RecordedAnswer answer;
    answer.book = book;
    int result;
    while ((result = sqlite3_step(select.get())) == SQLITE_ROW) {
        answer.time = sqlite3_column_int64(select.get(), 0);
        answer.day = int32At(select.get(), 1);
        answer.index = int32At(select.get(), 2);
        answer.digest = digestAt(select.get(), 3);
        answer.direction = sqlite3_column_int(select.get(), 4) != 0 ? QuizDirection::Reverse : QuizDirection::Forward;
        answer.right = sqlite3_column_int(select.get(), 5) != 0;
        visit(answer);
    }
    if (result != SQLITE_DONE) {
        fail(ReadFailed);
    }
}

std::vector<AnswerTally> LearningRecord::tallies(const std::string& book)
{
    if (absent()) {
        return {};
    }
    const Statement select(database(), "SELECT question, digest, day, count(*), sum(right != 0) FROM answers"
                                       " WHERE book = ? GROUP BY question, digest, day");
    if (!select.prepared()) {
        fail(ReadFailed);
    }
    sqlite3_bind_text(select.get(), 1, book.data(), static_cast<int>(book.size()), SQLITE_STATIC);
    std::vector<AnswerTally> tallies;
    int result;
    while ((result = sqlite3_step(select.get())) == SQLITE_ROW) {
        tallies.push_back({int32At(select.get(), 0), digestAt(select.get(), 1), int32At(select.get(), 2),
                           static_cast<std::uint32_t>(sqlite3_column_int64(select.get(), 3)),
                           static_cast<std::uint32_t>(sqlite3_column_int64(select.get(), 4))});
    }
    if (result != SQLITE_DONE) {
        fail(ReadFailed);
    }
    return tallies;
}

void LearningRecord::remove(const std::string& key)
{
    // A group's books are the keys from "G/" up to "G0", '0' being the character after '/'; the data
    // directory's are every key but the absolute paths of books outside it.
    if (absent()) {
        return;
    }
    const bool group = key.empty() || key.back() == '/';
    const char* sql = key.empty() ? "DELETE FROM answers WHERE substr(book, 1, 1) <> '/'"
                      : group     ? "DELETE FROM answers WHERE book >= ? AND book < ?"
                                  : "DELETE FROM answers WHERE book = ?";
    const Statement remove(database(), sql);
    if (!remove.prepared()) {
        fail(WriteFailed);
    }
    std::string end = key;
    if (!key.empty()) {
        sqlite3_bind_text(remove.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    }
    if (group && !key.empty()) {
        end.back() = '0';
        sqlite3_bind_text(remove.get(), 2, end.data(), static_cast<int>(end.size()), SQLITE_STATIC);
    }
    if (sqlite3_step(remove.get()) != SQLITE_DONE) {
        fail(WriteFailed);
    }
}

} // namespace sumire
