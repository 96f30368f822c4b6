#include "learning/LearningRecord.h"

#include "learning/Sqlite.h"
#include "platform/posix/File.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <cmath>
#include <iterator>

namespace sumire {

namespace {

// SQLite's calls, loaded by the first connection; nothing calls them before one is made. Kept here once found:
// a read of the record calls them for every column of every row, and finding them each time cost as much as a
// tenth of reading a large record.
std::atomic<const Sqlite*> g_sqlite = nullptr;

const Sqlite& sqlite()
{
    return *g_sqlite.load(std::memory_order_relaxed);
}

const char* const kMessages[] = {
    "学習の記録のファイルを開けません。",
    "学習の記録のファイルが壊れています。",
    "学習の記録のファイルを他のプログラムが使用中です。",
    "学習の記録を書き込めません。",
    "学習の記録を読み込めません。",
    "学習の記録のファイルは新しい版のすみれ舎のものです。",
    "すみれ舎の学習の記録ではありません。",
};

// What marks a database as our record, in its application_id: "Smr1".
constexpr std::int32_t kApplicationId = 0x536D7231;
// A database another process holds is waited for this long, which a learner does not notice, and no longer.
constexpr int kBusyMilliseconds = 200;

// The record's format, kept in its user_version, and what brings a record of format n to format n + 1, at index
// n; 0 is a database still empty. A new format is one more entry here, and one in kReadingViews below; upgrade()
// applies them.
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

    // The quiz keeps each question's schedule of reviews, so that it need not replay every answer at each start.
    // `changes` counts every answer added to or taken from a book, by triggers; the schedules follow from the
    // answers when `cached` is that count.
    "CREATE TABLE review_books(book TEXT NOT NULL PRIMARY KEY, changes INTEGER NOT NULL, cached INTEGER,"
    " retention INTEGER) WITHOUT ROWID;"
    "CREATE TABLE review_states(book TEXT NOT NULL, reverse INTEGER NOT NULL, question INTEGER NOT NULL,"
    " digest INTEGER NOT NULL, state INTEGER NOT NULL, step INTEGER NOT NULL, stability REAL NOT NULL,"
    " difficulty REAL NOT NULL, due INTEGER NOT NULL, last_answer INTEGER NOT NULL, first_answer INTEGER NOT NULL,"
    " interval INTEGER NOT NULL, lapses INTEGER NOT NULL, PRIMARY KEY(book, reverse, question, digest)) WITHOUT ROWID;"
    "INSERT INTO review_books(book, changes) SELECT book, count(*) FROM answers GROUP BY book;"
    "CREATE TRIGGER answer_counted AFTER INSERT ON answers BEGIN"
    " INSERT INTO review_books(book, changes) VALUES(new.book, 1) ON CONFLICT(book) DO UPDATE"
    "  SET changes = changes + 1;"
    " END;"
    "CREATE TRIGGER answer_uncounted AFTER DELETE ON answers BEGIN"
    " UPDATE review_books SET changes = changes + 1 WHERE book = old.book;"
    " END;"
    // The answers of a book in time order, for replaying them and for finding one recorded already, from the index
    // alone.
    "CREATE INDEX answers_by_time ON answers(book, time, question, digest, reverse, right);",
};
constexpr int kFormat = static_cast<int>(std::size(kUpgrades));

// What a record of format n lacks to be read as one of this format, at index n - 1: views in the reading
// connection's own temporary schema, since reading never upgrades a record.
const char* const kReadingViews[] = {
    "CREATE TEMP VIEW answer_days AS SELECT book, day, count(*) AS answers, sum(right != 0) AS right_answers"
    " FROM answers GROUP BY book, day;"
    "CREATE TEMP VIEW answered_questions AS SELECT DISTINCT book, question, digest FROM answers;",

    "CREATE TEMP VIEW review_books AS SELECT '' AS book, 0 AS changes, NULL AS cached, NULL AS retention WHERE 0;"
    "CREATE TEMP VIEW review_states AS SELECT '' AS book, 0 AS reverse, 0 AS question, 0 AS digest, 0 AS state,"
    " 0 AS step, 0.0 AS stability, 0.0 AS difficulty, 0 AS due, 0 AS last_answer, 0 AS first_answer, 0 AS interval,"
    " 0 AS lapses WHERE 0;",
};
static_assert(std::size(kReadingViews) == kFormat - 1);

// Records were not marked as ours up to this format.
constexpr int kLastUnmarkedFormat = 2;

// The columns of our answers table, which every record of ours has had since its first format.
constexpr const char* kOurAnswers = "SELECT time, day, book, question, digest, reverse, right FROM answers LIMIT 0";

// The tables that name a book in their column `book`, from which a book's answers are removed. The count of changes
// goes first, so that the trigger of each answer removed finds nothing to count.
const char* const kBookTables[] = {"review_books", "review_states", "answers", "answer_days", "answered_questions"};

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

// The system's error number behind a failed call, where the file system refused it.
int reasonFor(sqlite3* database, int result)
{
    switch (result & 0xff) {
    case SQLITE_FULL:
        return ENOSPC;
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_READONLY:
        return sqlite().system_errno(database);
    default:
        return 0;
    }
}

bool diskFull(int reason)
{
    return reason == ENOSPC || reason == EDQUOT;
}

// The path as an SQLite URI that reads the file as it stands, without the shared memory beside it.
std::string immutableUri(const std::string& path)
{
    std::string uri = "file:";
    for (const char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            static const char kHex[] = "0123456789ABCDEF";
            uri += {'%', kHex[static_cast<unsigned char>(c) >> 4], kHex[c & 0xf]};
        } else {
            uri += c;
        }
    }
    return uri + "?immutable=1";
}

// A prepared statement, finalised when it goes.
class Statement {
public:
    Statement(sqlite3* database, const char* sql)
        : m_result(sqlite().prepare_v2(database, sql, -1, &m_statement, nullptr))
    {
    }
    ~Statement() { sqlite().finalize(m_statement); }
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
    return std::bit_cast<std::uint64_t>(sqlite().column_int64(statement, column));
}

std::int32_t int32At(sqlite3_stmt* statement, int column)
{
    return static_cast<std::int32_t>(sqlite().column_int64(statement, column));
}

// A retention as the review cache names it, in thousandths.
std::int64_t permille(double retention)
{
    return std::llround(retention * 1000);
}

// A row of a day, its answers and its right answers.
DayFigure dayFigureAt(sqlite3_stmt* statement)
{
    return {int32At(statement, 0), static_cast<std::uint32_t>(sqlite().column_int64(statement, 1)),
            static_cast<std::uint32_t>(sqlite().column_int64(statement, 2))};
}

} // namespace

const char* messageOf(LearningRecord::Code code)
{
    return messageIn(kMessages, code);
}

LearningRecord::LearningRecord(std::string path, std::string vfs) : m_path(std::move(path)), m_vfs(std::move(vfs)) {}

LearningRecord::~LearningRecord()
{
    close();
}

void LearningRecord::close() noexcept
{
    if (m_database != nullptr) {
        sqlite().finalize(m_insert);
        sqlite().close_v2(m_database);
    }
    m_insert = nullptr;
    m_database = nullptr;
    m_writable = false;
}

void LearningRecord::fail(Code fallback)
{
    const int result = m_database ? sqlite().extended_errcode(m_database) : SQLITE_OK;
    const Code code = m_database ? codeFor(result, fallback) : fallback;
    const int reason = m_database ? reasonFor(m_database, result) : 0;
    close();
    throw Error(code, ErrorCause{.file = m_path, .reason = reason, .writing = code == WriteFailed});
}

sqlite3* LearningRecord::database(Access access)
{
    if (m_database && (m_writable || access == Access::Read)) {
        return m_database;
    }
    close();
    bool present;
    try {
        present = File::regularFileExists(m_path);
    } catch (const File::Failure& failure) {
        throw Error(CannotOpen, ErrorCause{.file = m_path, .reason = failure.error});
    }
    if (!present && access == Access::Read) {
        return nullptr;
    }
    if (access == Access::Write) {
        openForWriting();
    } else if (openForReading() == 0) {
        close();
    }
    return m_database;
}

void LearningRecord::connect(const std::string& name, int flags)
{
    g_sqlite.store(Sqlite::calls(), std::memory_order_relaxed);
    if (g_sqlite.load(std::memory_order_relaxed) == nullptr) {
        throw Error(CannotOpen,
                    ErrorCause{.file = m_path, .detail = std::string(Sqlite::kLibrary) + " を読み込めません"});
    }
    if (sqlite().open_v2(name.c_str(), &m_database, flags | SQLITE_OPEN_NOMUTEX,
                         m_vfs.empty() ? nullptr : m_vfs.c_str()) != SQLITE_OK) {
        fail(CannotOpen);
    }
    sqlite().busy_timeout(m_database, kBusyMilliseconds);
}

int LearningRecord::openForReading()
{
    connect(m_path, SQLITE_OPEN_READONLY);
    int format;
    try {
        format = ownFormat().format;
    } catch (const Error& error) {
        // On a full disk the shared memory of a record in WAL mode cannot be made beside it; nor can anything be
        // written into it meanwhile, so a record whose log holds nothing is read as it stands in its file.
        if (!diskFull(error.cause.reason) || logHoldsAnswers()) {
            throw;
        }
        connect(immutableUri(m_path), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
        format = ownFormat().format;
    }
    for (int older = format; older >= 1 && older < kFormat; ++older) {
        execute(kReadingViews[older - 1], ReadFailed);
    }
    return format;
}

bool LearningRecord::logHoldsAnswers() const
{
    try {
        return File(m_path + "-wal", File::Mode::Read).length() > 0;
    } catch (const File::Failure&) {
        return false;
    }
}

void LearningRecord::openForWriting()
{
    connect(m_path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    const Stamp stamp = ownFormat();
    execute("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;", CannotOpen);
    if (!stamp.marked || stamp.format < kFormat) {
        upgrade();
    }
    const char* insert = "INSERT INTO answers(time, day, book, question, digest, reverse, right)"
                         " VALUES(?, ?, ?, ?, ?, ?, ?)";
    if (sqlite().prepare_v2(m_database, insert, -1, &m_insert, nullptr) != SQLITE_OK) {
        fail(CannotOpen);
    }
    m_writable = true;
}

void LearningRecord::execute(const char* sql, Code fallback)
{
    if (sqlite().exec(m_database, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        fail(fallback);
    }
}

std::int64_t LearningRecord::number(const char* sql)
{
    const Statement statement(m_database, sql);
    if (!statement.prepared() || sqlite().step(statement.get()) != SQLITE_ROW) {
        fail(ReadFailed);
    }
    return sqlite().column_int64(statement.get(), 0);
}

bool LearningRecord::holdsOurAnswers()
{
    const Statement statement(m_database, kOurAnswers);
    if (!statement.prepared() && (sqlite().errcode(m_database) & 0xff) != SQLITE_ERROR) {
        fail(ReadFailed);
    }
    return statement.prepared();
}

// Ours: a database marked with our application_id, of a format up to this one; one not marked, as every record
// was before the mark, of a format of those days with our answers table; or a database still empty, which becomes a
// record. Anything else is another program's, and refused before anything is written into it.
LearningRecord::Stamp LearningRecord::ownFormat()
{
    const std::int64_t application = number("PRAGMA application_id");
    const std::int64_t format = number("PRAGMA user_version");
    if (application == kApplicationId && format >= 1 && format <= kFormat) {
        return {static_cast<int>(format), true};
    }
    if (application == kApplicationId && format > kFormat) {
        close();
        throw Error(NewerFormat, ErrorCause{.file = m_path});
    }
    if (application == 0 && format >= 1 && format <= kLastUnmarkedFormat && holdsOurAnswers()) {
        return {static_cast<int>(format), false};
    }
    if (application == 0 && format == 0 && number("SELECT count(*) FROM sqlite_schema") == 0) {
        return {0, false};
    }
    close();
    throw Error(NotOurs, ErrorCause{.file = m_path});
}

// Every change of format, and the mark, is made here, in one transaction. Another process may do the same at the
// same time, so the format is read again once the database is ours.
void LearningRecord::upgrade()
{
    execute("BEGIN IMMEDIATE", WriteFailed);
    for (int format = ownFormat().format; format < kFormat; ++format) {
        execute(kUpgrades[format], WriteFailed);
    }
    const std::string mark = "PRAGMA application_id = " + std::to_string(kApplicationId) +
                             "; PRAGMA user_version = " + std::to_string(kFormat) + "; COMMIT;";
    execute(mark.c_str(), WriteFailed);
}

void LearningRecord::add(const RecordedAnswer& answer)
{
    database(Access::Write);
    insert(answer);
}

void LearningRecord::insert(const RecordedAnswer& answer)
{
    sqlite3_stmt* insert = m_insert;
    sqlite().reset(insert);
    sqlite().bind_int64(insert, 1, answer.time);
    sqlite().bind_int(insert, 2, answer.day);
    sqlite().bind_text(insert, 3, answer.book.data(), static_cast<int>(answer.book.size()), SQLITE_STATIC);
    sqlite().bind_int(insert, 4, answer.index);
    sqlite().bind_int64(insert, 5, storedDigest(answer.digest));
    sqlite().bind_int(insert, 6, answer.direction == QuizDirection::Reverse ? 1 : 0);
    sqlite().bind_int(insert, 7, answer.right ? 1 : 0);
    const int result = sqlite().step(insert);
    sqlite().reset(insert);
    sqlite().clear_bindings(insert);
    if (result != SQLITE_DONE) {
        fail(WriteFailed);
    }
}

std::size_t LearningRecord::addAll(std::span<const RecordedAnswer> answers)
{
    database(Access::Write);
    execute("BEGIN IMMEDIATE", WriteFailed);
    const Statement recorded(m_database, "SELECT 1 FROM answers WHERE book = ? AND digest = ? AND time = ?"
                                         " AND reverse = ? AND right = ?");
    if (!recorded.prepared()) {
        fail(WriteFailed);
    }
    std::size_t added = 0;
    for (const RecordedAnswer& answer : answers) {
        sqlite3_stmt* query = recorded.get();
        sqlite().reset(query);
        sqlite().bind_text(query, 1, answer.book.data(), static_cast<int>(answer.book.size()), SQLITE_STATIC);
        sqlite().bind_int64(query, 2, storedDigest(answer.digest));
        sqlite().bind_int64(query, 3, answer.time);
        sqlite().bind_int(query, 4, answer.direction == QuizDirection::Reverse ? 1 : 0);
        sqlite().bind_int(query, 5, answer.right ? 1 : 0);
        const int result = sqlite().step(query);
        if (result != SQLITE_ROW && result != SQLITE_DONE) {
            fail(WriteFailed);
        }
        if (result == SQLITE_DONE) {
            insert(answer);
            ++added;
        }
    }
    execute("COMMIT", WriteFailed);
    return added;
}

bool LearningRecord::takeBack(const RecordedAnswer& answer)
{
    if (!database(Access::Read)) {
        return false;
    }
    database(Access::Write);
    execute("BEGIN IMMEDIATE", WriteFailed);
    // Each statement binds the columns it names; a number it does not use is refused and does no harm.
    const auto run = [&](const char* sql) {
        const Statement statement(m_database, sql);
        if (!statement.prepared()) {
            fail(WriteFailed);
        }
        sqlite3_stmt* query = statement.get();
        sqlite().bind_text(query, 1, answer.book.data(), static_cast<int>(answer.book.size()), SQLITE_STATIC);
        sqlite().bind_int64(query, 2, answer.time);
        sqlite().bind_int(query, 3, answer.index);
        sqlite().bind_int64(query, 4, storedDigest(answer.digest));
        sqlite().bind_int(query, 5, answer.direction == QuizDirection::Reverse ? 1 : 0);
        sqlite().bind_int(query, 6, answer.right ? 1 : 0);
        sqlite().bind_int(query, 7, answer.day);
        if (sqlite().step(query) != SQLITE_DONE) {
            fail(WriteFailed);
        }
        return sqlite().changes(m_database) > 0;
    };
    const bool found = run("DELETE FROM answers WHERE rowid = (SELECT rowid FROM answers WHERE book = ?1 AND time = ?2"
                           " AND question = ?3 AND digest = ?4 AND reverse = ?5 AND right = ?6 AND day = ?7 LIMIT 1)");
    if (found) {
        run("UPDATE answer_days SET answers = answers - 1, right_answers = right_answers - ?6"
            " WHERE book = ?1 AND day = ?7");
        run("DELETE FROM answer_days WHERE book = ?1 AND day = ?7 AND answers <= 0");
        run("DELETE FROM answered_questions WHERE book = ?1 AND question = ?3 AND digest = ?4 AND NOT EXISTS"
            " (SELECT 1 FROM answers WHERE book = ?1 AND question = ?3 AND digest = ?4)");
    }
    execute("COMMIT", WriteFailed);
    return found;
}

void LearningRecord::add(const RecordedAnswer& answer, std::span<const StoredCard> cards, bool replaceAll,
                         double retention)
{
    database(Access::Write);
    execute("BEGIN IMMEDIATE", WriteFailed);
    insert(answer);
    storeCards(answer.book, cards, replaceAll, retention);
    execute("COMMIT", WriteFailed);
}

void LearningRecord::storeCards(const std::string& book, std::span<const StoredCard> cards, bool replaceAll,
                                double retention)
{
    const auto run = [&](sqlite3_stmt* statement) {
        if (sqlite().step(statement) != SQLITE_DONE) {
            fail(WriteFailed);
        }
        sqlite().reset(statement);
    };
    const auto bindBook = [&](sqlite3_stmt* statement, int column) {
        sqlite().bind_text(statement, column, book.data(), static_cast<int>(book.size()), SQLITE_STATIC);
    };
    if (replaceAll) {
        const Statement clear(m_database, "DELETE FROM review_states WHERE book = ?");
        if (!clear.prepared()) {
            fail(WriteFailed);
        }
        bindBook(clear.get(), 1);
        run(clear.get());
    }
    const Statement store(m_database,
                          "INSERT OR REPLACE INTO review_states VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const Statement stamp(m_database, "UPDATE review_books SET cached = changes, retention = ? WHERE book = ?");
    if (!store.prepared() || !stamp.prepared()) {
        fail(WriteFailed);
    }
    for (const StoredCard& stored : cards) {
        sqlite3_stmt* row = store.get();
        const ReviewCard& card = stored.card;
        bindBook(row, 1);
        sqlite().bind_int(row, 2, stored.direction == QuizDirection::Reverse ? 1 : 0);
        sqlite().bind_int(row, 3, stored.question.index);
        sqlite().bind_int64(row, 4, storedDigest(stored.question.digest));
        sqlite().bind_int(row, 5, static_cast<int>(card.state));
        sqlite().bind_int(row, 6, card.step);
        sqlite().bind_double(row, 7, card.memory.stability);
        sqlite().bind_double(row, 8, card.memory.difficulty);
        sqlite().bind_int64(row, 9, card.due);
        sqlite().bind_int64(row, 10, card.lastAnswer);
        sqlite().bind_int64(row, 11, card.firstAnswer);
        sqlite().bind_int(row, 12, card.interval);
        sqlite().bind_int(row, 13, card.lapses);
        run(row);
    }
    sqlite().bind_int64(stamp.get(), 1, permille(retention));
    bindBook(stamp.get(), 2);
    run(stamp.get());
}

LearningRecord::ReviewCache LearningRecord::reviewCache(const std::string& book, double retention)
{
    ReviewCache cache;
    select("SELECT cached = changes AND retention = ?2 FROM review_books WHERE book = ?1", book, {permille(retention)},
           [&](sqlite3_stmt* row) { cache.current = sqlite().column_int(row, 0) != 0; });
    if (!cache.current) {
        return cache;
    }
    select("SELECT reverse, question, digest, state, step, stability, difficulty, due, last_answer, first_answer,"
           " interval, lapses FROM review_states WHERE book = ?",
           book, {}, [&](sqlite3_stmt* row) {
               StoredCard& stored = cache.cards.emplace_back();
               stored.direction = sqlite().column_int(row, 0) != 0 ? QuizDirection::Reverse : QuizDirection::Forward;
               stored.question = {int32At(row, 1), digestAt(row, 2)};
               ReviewCard& card = stored.card;
               card.state = static_cast<ReviewState>(std::clamp(sqlite().column_int(row, 3), 0, 3));
               card.step = int32At(row, 4);
               card.memory = {sqlite().column_double(row, 5), sqlite().column_double(row, 6)};
               card.due = sqlite().column_int64(row, 7);
               card.lastAnswer = sqlite().column_int64(row, 8);
               card.firstAnswer = sqlite().column_int64(row, 9);
               card.interval = int32At(row, 10);
               card.lapses = int32At(row, 11);
           });
    return cache;
}

void LearningRecord::select(const char* sql, const std::string& book, std::initializer_list<std::int64_t> values,
                            const std::function<void(sqlite3_stmt*)>& row)
{
    sqlite3* const record = database(Access::Read);
    if (!record) {
        return;
    }
    const Statement statement(record, sql);
    if (!statement.prepared()) {
        fail(ReadFailed);
    }
    sqlite().bind_text(statement.get(), 1, book.data(), static_cast<int>(book.size()), SQLITE_STATIC);
    int column = 2;
    for (const std::int64_t value : values) {
        sqlite().bind_int64(statement.get(), column++, value);
    }
    int result;
    while ((result = sqlite().step(statement.get())) == SQLITE_ROW) {
        row(statement.get());
    }
    if (result != SQLITE_DONE) {
        fail(ReadFailed);
    }
}

void LearningRecord::forEachAnswer(const std::string& book, const std::function<void(const RecordedAnswer&)>& visit)
{
    RecordedAnswer answer;
    answer.book = book;
    select("SELECT time, day, question, digest, reverse, right FROM answers WHERE book = ? ORDER BY time, rowid", book,
           {}, [&](sqlite3_stmt* row) {
               answer.time = sqlite().column_int64(row, 0);
               answer.day = int32At(row, 1);
               answer.index = int32At(row, 2);
               answer.digest = digestAt(row, 3);
               answer.direction = sqlite().column_int(row, 4) != 0 ? QuizDirection::Reverse : QuizDirection::Forward;
               answer.right = sqlite().column_int(row, 5) != 0;
               visit(answer);
           });
}

// The index of the answers by time holds their row ids but not in time order: SQLite would sort every answer to
// order those of the same second by it, so only each run of one second is sorted here.
void LearningRecord::forEachMark(const std::string& book, const std::function<void(const Mark&)>& visit)
{
    std::vector<std::pair<std::int64_t, Mark>> second;
    const auto visitSecond = [&] {
        std::ranges::sort(second, {}, &std::pair<std::int64_t, Mark>::first);
        for (const auto& [row, mark] : second) {
            visit(mark);
        }
        second.clear();
    };
    select("SELECT time, question, digest, reverse, right, rowid FROM answers WHERE book = ? ORDER BY time", book, {},
           [&](sqlite3_stmt* row) {
               const Mark mark{sqlite().column_int64(row, 0),
                               {int32At(row, 1), digestAt(row, 2)},
                               sqlite().column_int(row, 3) != 0 ? QuizDirection::Reverse : QuizDirection::Forward,
                               sqlite().column_int(row, 4) != 0};
               if (!second.empty() && second.front().second.time != mark.time) {
                   visitSecond();
               }
               second.emplace_back(sqlite().column_int64(row, 5), mark);
           });
    visitSecond();
}

std::vector<DayFigure> LearningRecord::days(const std::string& book)
{
    std::vector<DayFigure> days;
    select("SELECT day, answers, right_answers FROM answer_days WHERE book = ? ORDER BY day", book, {},
           [&](sqlite3_stmt* row) { days.push_back(dayFigureAt(row)); });
    return days;
}

std::vector<DayFigure> LearningRecord::days(const std::string& book, const RecordedQuestion& question)
{
    std::vector<DayFigure> days;
    select("SELECT day, count(*), sum(right != 0) FROM answers WHERE book = ? AND question = ? AND digest = ?"
           " GROUP BY day ORDER BY day",
           book, {question.index, storedDigest(question.digest)},
           [&](sqlite3_stmt* row) { days.push_back(dayFigureAt(row)); });
    return days;
}

std::vector<RecordedQuestion> LearningRecord::questions(const std::string& book)
{
    std::vector<RecordedQuestion> questions;
    select("SELECT question, digest FROM answered_questions WHERE book = ?", book, {}, [&](sqlite3_stmt* row) {
        questions.push_back({int32At(row, 0), digestAt(row, 1)});
    });
    return questions;
}

// A group's books are the keys from "G/" up to "G0", '0' being the character after '/'; the data directory's are
// every key but the absolute paths of books outside it. The answers and their sums go together.
void LearningRecord::remove(const std::string& key)
{
    if (!database(Access::Read)) {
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
    database(Access::Write);
    execute("BEGIN IMMEDIATE", WriteFailed);
    for (const char* table : kBookTables) {
        const Statement remove(m_database, (std::string("DELETE FROM ") + table + where).c_str());
        if (!remove.prepared()) {
            fail(WriteFailed);
        }
        if (!key.empty()) {
            sqlite().bind_text(remove.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        }
        if (group && !key.empty()) {
            sqlite().bind_text(remove.get(), 2, end.data(), static_cast<int>(end.size()), SQLITE_STATIC);
        }
        if (sqlite().step(remove.get()) != SQLITE_DONE) {
            fail(WriteFailed);
        }
    }
    execute("COMMIT", WriteFailed);
}

} // namespace sumire
