#include "learning/LearningRecord.h"

#include "library/ProgramFolder.h"
#include "platform/posix/File.h"

#include <bit>
#include <iterator>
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
constexpr int kFormat = 2;
// A database another process holds is waited for this long, which a learner does not notice, and no longer.
constexpr int kBusyMilliseconds = 200;

// What brings a database of format n to format n + 1, at index n.
// The index of the answers covers every column one question's figures read, so that they read the index alone.
// Each book's answers are also kept summed per day, and its questions listed, by a trigger in the transaction of
// each answer: the statistics of a book then read a few thousand rows, not every answer ever given.
const char* const kUpgrades[] = {
    "CREATE TABLE answers(time INTEGER NOT NULL, day INTEGER NOT NULL, book TEXT NOT NULL,"
    " question INTEGER NOT NULL, digest INTEGER NOT NULL, reverse INTEGER NOT NULL, right INTEGER NOT NULL);"
    "CREATE INDEX answers_by_book ON answers(book, question, digest, day, right);",

    "CREATE TABLE answer_days(book TEXT NOT NULL, day INTEGER NOT NULL, answers INTEGER NOT NULL,"
    " right_answers INTEGER NOT NULL, PRIMARY KEY(book, day)) WITHOUT ROWID;"
    "CREATE TABLE answered_questions(book TEXT NOT NULL, question INTEGER NOT NULL, digest INTEGER NOT NULL,"
    " PRIMARY KEY(book, question, digest)) WITHOUT ROWID;"
    "INSERT INTO answer_days SELECT book, day, count(*), sum(right != 0) FROM answers GROUP BY book, day;"
    "INSERT INTO answered_questions SELECT DISTINCT book, question, digest FROM answers;"
    "CREATE TRIGGER answer_summed AFTER INSERT ON answers BEGIN"
    " INSERT INTO answer_days VALUES(new.book, new.day, 1, new.right != 0) ON CONFLICT(book, day) DO UPDATE"
    "  SET answers = answers + 1, right_answers = right_answers + excluded.right_answers;"
    " INSERT OR IGNORE INTO answered_questions VALUES(new.book, new.question, new.digest);"
    " END;",
};
static_assert(std::size(kUpgrades) == kFormat);

// The tables that name a book in their column `book`, from which a book's answers are removed.
const char* const kBookTables[] = {"answers", "answer_days", "answered_questions"};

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
    Statement(sqlite3* database, const char* sql)
        : m_result(sqlite3_prepare_v2(database, sql, -1, &m_statement, nullptr))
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

// A row of a day, its answers and its right answers.
DayFigure dayFigureAt(sqlite3_stmt* statement)
{
    return {int32At(statement, 0), static_cast<std::uint32_t>(sqlite3_column_int64(statement, 1)),
            static_cast<std::uint32_t>(sqlite3_column_int64(statement, 2))};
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
    const int result =
        sqlite3_open_v2(m_path.c_str(), &m_database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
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

void LearningRecord::execute(const char* sql, Code fallback)
{
    if (sqlite3_exec(m_database, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        fail(fallback);
    }
}

int LearningRecord::storedFormat()
{
    const Statement version(m_database, "PRAGMA user_version");
    if (!version.prepared() || sqlite3_step(version.get()) != SQLITE_ROW) {
        fail(ReadFailed);
    }
    const int format = sqlite3_column_int(version.get(), 0);
    if (format < 0 || format > kFormat) {
        close();
        throw Error(format < 0 ? Damaged : NewerFormat);
    }
    return format;
}

// A database of an earlier format is brought up to this one in one transaction. Another process may do the same
// at the same time, so the format is read again once the database is ours.
void LearningRecord::prepareSchema()
{
    execute("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;", CannotOpen);
    if (storedFormat() == kFormat) {
        return;
    }
    execute("BEGIN IMMEDIATE", WriteFailed);
    for (int format = storedFormat(); format < kFormat; ++format) {
        execute(kUpgrades[format], WriteFailed);
    }
    execute(("PRAGMA user_version = " + std::to_string(kFormat) + "; COMMIT;").c_str(), WriteFailed);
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

void LearningRecord::select(const char* sql, const std::string& book, std::initializer_list<std::int64_t> values,
                            const std::function<void(sqlite3_stmt*)>& row)
{
    const Statement statement(database(), sql);
    if (!statement.prepared()) {
        fail(ReadFailed);
    }
    sqlite3_bind_text(statement.get(), 1, book.data(), static_cast<int>(book.size()), SQLITE_STATIC);
    int column = 2;
    for (const std::int64_t value : values) {
        sqlite3_bind_int64(statement.get(), column++, value);
    }
    int result;
    while ((result = sqlite3_step(statement.get())) == SQLITE_ROW) {
        row(statement.get());
    }
    if (result != SQLITE_DONE) {
        fail(ReadFailed);
    }
}

void LearningRecord::forEachAnswer(const std::string& book, const std::function<void(const RecordedAnswer&)>& visit)
{
    if (absent()) {
        return;
    }
    RecordedAnswer answer;
    answer.book = book;
    select("SELECT time, day, question, digest, reverse, right FROM answers WHERE book = ? ORDER BY rowid", book, {},
           [&](sqlite3_stmt* row) {
               answer.time = sqlite3_column_int64(row, 0);
               answer.day = int32At(row, 1);
               answer.index = int32At(row, 2);
               answer.digest = digestAt(row, 3);
               answer.direction = sqlite3_column_int(row, 4) != 0 ? QuizDirection::Reverse : QuizDirection::Forward;
               answer.right = sqlite3_column_int(row, 5) != 0;
               visit(answer);
           });
}

std::vector<DayFigure> LearningRecord::days(const std::string& book)
{
    std::vector<DayFigure> days;
    if (!absent()) {
        select("SELECT day, answers, right_answers FROM answer_days WHERE book = ? ORDER BY day", book, {},
               [&](sqlite3_stmt* row) { days.push_back(dayFigureAt(row)); });
    }
    return days;
}

std::vector<DayFigure> LearningRecord::days(const std::string& book, const RecordedQuestion& question)
{
    std::vector<DayFigure> days;
    if (!absent()) {
        select("SELECT day, count(*), sum(right != 0) FROM answers WHERE book = ? AND question = ? AND digest = ?"
               " GROUP BY day ORDER BY day",
               book, {question.index, storedDigest(question.digest)},
               [&](sqlite3_stmt* row) { days.push_back(dayFigureAt(row)); });
    }
    return days;
}

std::vector<RecordedQuestion> LearningRecord::questions(const std::string& book)
{
    std::vector<RecordedQuestion> questions;
    if (!absent()) {
        select("SELECT question, digest FROM answered_questions WHERE book = ?", book, {}, [&](sqlite3_stmt* row) {
            questions.push_back({int32At(row, 0), digestAt(row, 1)});
        });
    }
    return questions;
}

// A group's books are the keys from "G/" up to "G0", '0' being the character after '/'; the data directory's are
// every key but the absolute paths of books outside it. The answers and their sums go together.
void LearningRecord::remove(const std::string& key)
{
    if (absent()) {
        return;
    }
    const bool group = key.empty() || key.back() == '/';
    const char* where = key.empty() ? " WHERE substr(book, 1, 1) <> '/'"
                        : group     ? " WHERE book >= ?1 AND book < ?2"
                                    : " WHERE book = ?1";
    std::string end = key;
    if (group && !key.empty()) {
        end.back() = '0';
    }
    database();
    execute("BEGIN IMMEDIATE", WriteFailed);
    for (const char* table : kBookTables) {
        const Statement remove(m_database, (std::string("DELETE FROM ") + table + where).c_str());
        if (!remove.prepared()) {
            fail(WriteFailed);
        }
        if (!key.empty()) {
            sqlite3_bind_text(remove.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        }
        if (group && !key.empty()) {
            sqlite3_bind_text(remove.get(), 2, end.data(), static_cast<int>(end.size()), SQLITE_STATIC);
        }
        if (sqlite3_step(remove.get()) != SQLITE_DONE) {
            fail(WriteFailed);
        }
    }
    execute("COMMIT", WriteFailed);
}

} // namespace sumire
