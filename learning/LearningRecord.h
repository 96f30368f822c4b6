#pragma once

#include "learning/RecordedAnswer.h"
#include "storage/Error.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace sumire {

// The learning record: every marked answer, kept in one SQLite database in the program folder. Each answer is
// its own transaction in WAL mode with synchronous=NORMAL: a crash of the program loses at most the answer
// being written, a power cut at most the last few. The database opens at the first call that needs it, and a
// call that fails leaves it closed, to be opened again by the next.
class LearningRecord {
public:
    struct Error : sumire::Error {
        explicit Error(std::int32_t code);
    };

    enum Code : std::int32_t {
        CannotOpen = 0,
        Damaged = 1,
        Busy = 2,
        WriteFailed = 3,
        ReadFailed = 4,
        NewerFormat = 5,
    };

    // The database's name in the program folder, beside SUMIRE.DAT.
    static constexpr const char* kFileName = "SUMIRE.DB";

    // The record's path in the program folder whose data directory is `dataDirectory`.
    static std::string pathFor(const std::string& dataDirectory);

    // `vfs` names an SQLite file layer other than the default, for tests that make its calls fail.
    explicit LearningRecord(std::string path, std::string vfs = {});
    ~LearningRecord();
    LearningRecord(const LearningRecord&) = delete;
    LearningRecord& operator=(const LearningRecord&) = delete;

    const std::string& path() const { return m_path; }

    void add(const RecordedAnswer& answer);
    // Reading a record that does not exist yet finds no answers and creates nothing.
    // Calls `visit` with each answer of `book`, in the order they were recorded, holding no more than one.
    void forEachAnswer(const std::string& book, const std::function<void(const RecordedAnswer&)>& visit);
    // The answers of `book` summed per day, oldest first.
    std::vector<DayFigure> days(const std::string& book);
    // The answers of one of `book`'s recorded questions summed per day, oldest first.
    std::vector<DayFigure> days(const std::string& book, const RecordedQuestion& question);
    // Every question of `book` that has answers, as the answers name it.
    std::vector<RecordedQuestion> questions(const std::string& book);
    // Forgets the answers of a book, or of every book in a group (a key ending with "/"; "" is every book in the
    // data directory).
    void remove(const std::string& key);

    // Closes the database; the next call opens it again.
    void close() noexcept;

private:
    bool absent() const;
    sqlite3* database();
    void prepareSchema();
    int storedFormat();
    void execute(const char* sql, Code fallback);
    // Runs the query `sql` with `book` and any further integers bound, and calls `row` with each row.
    void select(const char* sql, const std::string& book, std::initializer_list<std::int64_t> values,
                const std::function<void(sqlite3_stmt*)>& row);
    // Closes the database and raises the code that SQLite's last result calls for, else `fallback`.
    [[noreturn]] void fail(Code fallback);

    std::string m_path;
    std::string m_vfs;
    sqlite3* m_database = nullptr;
    sqlite3_stmt* m_insert = nullptr;
};

} // namespace sumire
