#pragma once

#include "learning/RecordedAnswer.h"
#include "learning/ReviewCard.h"
#include "library/ProgramFolder.h"
#include "storage/Error.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace sumire {

// The learning record: every marked answer, kept in one SQLite database in the program folder. Each answer is
// its own transaction in WAL mode with synchronous=NORMAL: a crash of the program loses at most the answer
// being written, a power cut at most the last few. The database opens at the first call that needs it, and a
// call that fails leaves it closed, to be opened again by the next. Reading opens it read-only and never creates
// it; only adding and removing answers write. The record marks itself as ours (its application_id) and keeps its
// format in its user_version; any other file at its path is refused and left untouched.
class LearningRecord {
public:
    enum class Code : std::int32_t {
        CannotOpen = 0,
        Damaged = 1,
        Busy = 2,
        WriteFailed = 3,
        ReadFailed = 4,
        NewerFormat = 5,
        NotOurs = 6,
        Count
    };
    using enum Code;
    friend const char* messageOf(Code code);
    // Its cause names the record's file, and the system's reason behind the failure (a full disk, a folder in the
    // way) when there is one.
    using Error = ErrorOf<Code>;

    // The database's name in the program folder, beside SUMIRE.DAT.
    static constexpr const char* kFileName = ProgramFolder::kRecordFile;

    // `vfs` names an SQLite file layer other than the default, for tests that make its calls fail.
    explicit LearningRecord(std::string path, std::string vfs = {});
    ~LearningRecord();
    LearningRecord(const LearningRecord&) = delete;
    LearningRecord& operator=(const LearningRecord&) = delete;

    const std::string& path() const { return m_path; }

    void add(const RecordedAnswer& answer);
    // Adds `answers` in one transaction, but for those recorded already (the same book, question texts, time,
    // direction and mark); returns how many it added.
    std::size_t addAll(std::span<const RecordedAnswer> answers);
    // Takes back one answer recorded as `answer`, with its share of the day's sums and, when it was the question's
    // last, the question's listing, in one transaction; the book's schedules follow from its answers again. False
    // when no such answer is recorded.
    bool takeBack(const RecordedAnswer& answer);

    // One question's schedule in one direction as the quiz keeps it, named as the answers name their question.
    struct StoredCard {
        RecordedQuestion question;
        QuizDirection direction = QuizDirection::Forward;
        ReviewCard card;
    };
    // The schedules the quiz last kept for a book; current when they follow from every answer of the book, with
    // the retention they were made for.
    struct ReviewCache {
        std::vector<StoredCard> cards;
        bool current = false;
    };
    ReviewCache reviewCache(const std::string& book, double retention);
    // Adds `answer` with the schedules it changed, in one transaction; `replaceAll` replaces every schedule of the
    // book by `cards`.
    void add(const RecordedAnswer& answer, std::span<const StoredCard> cards, bool replaceAll, double retention);
    // Reading a record that does not exist yet finds no answers and creates nothing.
    // Calls `visit` with each answer of `book` in time order, those of the same time in the order they were
    // recorded, holding no more than one.
    void forEachAnswer(const std::string& book, const std::function<void(const RecordedAnswer&)>& visit);
    // One answer as a schedule replays it.
    struct Mark {
        std::int64_t time = 0;
        RecordedQuestion question;
        QuizDirection direction = QuizDirection::Forward;
        bool right = false;
    };
    // Calls `visit` with each answer of `book` in the order of forEachAnswer, read from the index alone.
    void forEachMark(const std::string& book, const std::function<void(const Mark&)>& visit);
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
    enum class Access { Read, Write };
    // The record's format, and whether it carries our mark.
    struct Stamp {
        int format = 0;
        bool marked = false;
    };

    // The database opened for `access`; nullptr when reading a record that does not exist yet or is still empty.
    sqlite3* database(Access access);
    void connect(const std::string& name, int flags);
    // Returns the record's format, 0 when it is still empty.
    int openForReading();
    void openForWriting();
    bool logHoldsAnswers() const;
    // The stamp of a record that is ours; anything else is refused.
    Stamp ownFormat();
    bool holdsOurAnswers();
    // The one number that `sql` selects.
    std::int64_t number(const char* sql);
    // Brings the record to the current format and marks it ours.
    void upgrade();
    void execute(const char* sql, Code fallback);
    void insert(const RecordedAnswer& answer);
    void storeCards(const std::string& book, std::span<const StoredCard> cards, bool replaceAll, double retention);
    // Runs the query `sql` with `book` and any further integers bound, and calls `row` with each row.
    void select(const char* sql, const std::string& book, std::initializer_list<std::int64_t> values,
                const std::function<void(sqlite3_stmt*)>& row);
    // Closes the database and raises the code that SQLite's last result calls for, else `fallback`.
    [[noreturn]] void fail(Code fallback);

    std::string m_path;
    std::string m_vfs;
    sqlite3* m_database = nullptr;
    bool m_writable = false;
    sqlite3_stmt* m_insert = nullptr;
};

} // namespace sumire
