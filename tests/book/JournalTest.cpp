#include "BookFiles.h"
#include "QuestionFixtures.h"

#include "book/CompanionPaths.h"
#include "book/EditBook.h"
#include "book/QuestionAppender.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace sumire;
using namespace sumire::test;

namespace {

constexpr std::size_t kPaths = 6;

// The index, the four data files and the journal of the book at `index`.
std::array<std::string, kPaths> bookPaths(const std::string& index)
{
    const auto data = companionPaths(index);
    return {index, data[0], data[1], data[2], data[3], journalPath(index)};
}

// What lies on disk for a book: the bytes of each of its files, nothing for one that is not there.
using BookState = std::array<std::optional<Bytes>, kPaths>;

BookState stateOf(const std::string& index)
{
    BookState state;
    const auto paths = bookPaths(index);
    for (std::size_t i = 0; i < kPaths; ++i) {
        if (fileExists(paths[i])) {
            state[i] = readFile(paths[i]);
        }
    }
    return state;
}

void putState(const std::string& index, const BookState& state)
{
    const auto paths = bookPaths(index);
    for (std::size_t i = 0; i < kPaths; ++i) {
        if (state[i]) {
            writeFile(paths[i], *state[i]);
        } else {
            std::filesystem::remove(paths[i]);
        }
    }
}

// Opens the book as the program does, which rolls back what a journal says, and reads every question.
std::vector<std::string> readAll(const std::string& index)
{
    EditBook book;
    if (const int code = bookErrorCode([&] { book.open(index); }); code != -1) {
        ADD_FAILURE() << "the book does not open: " << code;
        return {};
    }
    std::vector<std::string> questions;
    for (std::int32_t i = 0; i < book.count(); ++i) {
        Question question;
        book.readQuestion(i, question);
        questions.push_back(describe(question));
    }
    return questions;
}

// Opens the book, rolling back as above, and reads every question; returns how many there are. For books
// too large to describe question by question: their files are compared instead.
std::int32_t readEvery(const std::string& index)
{
    EditBook book;
    book.open(index);
    for (std::int32_t i = 0; i < book.count(); ++i) {
        Question question;
        book.readQuestion(i, question);
    }
    return book.count();
}

struct Operation {
    const char* name;
    int code;
    // Gets the book ready outside the failing calls: selects and puts in the editor's contents.
    std::function<void(EditBook&)> prepare;
    std::function<void(EditBook&)> run;
};

const Operation kOperations[] = {
    {"add", Book::AddFailed, [](EditBook&) {},
     [](EditBook& b) {
         // Made at the first run, which injects no fault.
         static const Question added = fullQuestion("added", 2);
         b.add(added);
     }},
    {"change", Book::ChangeFailed,
     [](EditBook& b) {
         EditQuestion& edit = b.select(1);
         edit.questionSide.image = makeImage(40, 30);
         edit.questionSide.sound = makeSound(900);
         edit.answerSide.text = makeText("changed answer");
         edit.answerSide.supple = makeSupple("http://changed.example/");
         edit.changeMask = EditQuestion::QuestionImage | EditQuestion::QuestionSound | EditQuestion::AnswerText |
                           EditQuestion::AnswerSupple;
     },
     [](EditBook& b) { b.change(); }},
    {"remove", Book::RemoveFailed, [](EditBook& b) { b.select(1); }, [](EditBook& b) { b.remove(); }},
    {"run of adds", Book::AddFailed, [](EditBook&) {},
     [](EditBook& b) {
         // The first question's sounds fill a block, so part of the run reaches the files before the commit.
         static const Question large = [] {
             Question question = fullQuestion("large", 3);
             question.questionSide.sound = makeSound(600 * 1024);
             question.answerSide.sound = makeSound(600 * 1024);
             return question;
         }();
         static const Question small = fullQuestion("small", 4);
         QuestionAppender appender(b);
         appender.add(large);
         appender.add(small);
         appender.commit();
     }},
};

enum class FaultMode { OneCall, FromCall };

void injectFault(FaultMode mode, std::uint64_t n)
{
    if (mode == FaultMode::OneCall) {
        FileFaults::failCall(n);
    } else {
        FileFaults::failFrom(n);
    }
}

class JournalTest : public testing::Test {
protected:
    void SetUp() override
    {
        FileFaults::reset();
        EditBook book;
        book.open(files.index());
        for (int i = 0; i < 4; ++i) {
            book.add(fullQuestion(std::to_string(i), 1 + i));
        }
        book.close();
        pristine = stateOf(files.index());
        before = readAll(files.index());
    }
    void TearDown() override
    {
        FileFaults::reset();
        BookStore::setJournalFoundHook({});
    }

    BookState journaledChange();
    void expectKeptAside(const std::string& index, const Bytes& journal);

    BookFiles files;
    BookState pristine;
    std::vector<std::string> before;
};

} // namespace

// Fails call N = 1, 2, ... of an add, a change and a remove until the edit succeeds: once as a single
// failing call, once as a machine that stops at call N (every later call fails too, the edit's own undo
// included). Whatever happened, the book reopens with every file as before the edit, or as after it once
// the edit reported success, and with no journal left.
TEST_F(JournalTest, AnEditStoppedAtAnyFileCallLeavesTheBookAsBeforeOrAfter)
{
    std::vector<BookState> leftJournals;
    int trials = 0;
    for (const Operation& operation : kOperations) {
        putState(files.index(), pristine);
        {
            EditBook book;
            book.open(files.index());
            operation.prepare(book);
            operation.run(book);
        }
        const BookState after = stateOf(files.index());
        const std::vector<std::string> afterQuestions = readAll(files.index());
        ASSERT_NE(after, pristine);

        for (const FaultMode mode : {FaultMode::OneCall, FaultMode::FromCall}) {
            std::uint64_t n = 1;
            for (;; ++n) {
                SCOPED_TRACE(std::string(operation.name) + (mode == FaultMode::OneCall ? " call " : " from call ") +
                             std::to_string(n));
                ASSERT_LT(n, 500u);
                putState(files.index(), pristine);
                bool hit = false;
                int code = -1;
                {
                    EditBook book;
                    book.open(files.index());
                    operation.prepare(book);
                    const std::vector<IndexRecord> records(book.records().begin(), book.records().end());
                    injectFault(mode, n);
                    code = bookErrorCode([&] { operation.run(book); });
                    hit = FileFaults::calls() >= n;
                    FileFaults::reset();
                    // Only the flush of the directory after the journal is gone may fail without failing the
                    // edit: by then the edit is complete on disk.
                    EXPECT_TRUE(code == -1 || (hit && code == operation.code)) << code;
                    EXPECT_EQ(book.editIndex(), -1);
                    if (code != -1 && book.isOpen()) {
                        // Undone in memory too, so the book can go on.
                        EXPECT_EQ(std::vector<IndexRecord>(book.records().begin(), book.records().end()), records);
                        EXPECT_FALSE(book.dirty());
                    }
                }
                const bool succeeded = code == -1;
                if (hit && mode == FaultMode::FromCall && fileExists(journalPath(files.index()))) {
                    leftJournals.push_back(stateOf(files.index()));
                }
                ++trials;
                EXPECT_EQ(readAll(files.index()), succeeded ? afterQuestions : before);
                EXPECT_EQ(stateOf(files.index()), succeeded ? after : pristine);
                if (!hit) {
                    break;
                }
            }
            EXPECT_GT(n, 10u);
        }
    }
    ASSERT_FALSE(leftJournals.empty());

    // Opening a book whose edit was cut off, with the roll-back itself failing or stopping at any call:
    // the next open still finds the book as before the edit.
    // A dozen of them, spread over the edits, keep the trials to a few thousand.
    std::vector<BookState> sample;
    for (std::size_t k = 0; k < 12; ++k) {
        sample.push_back(leftJournals[k * leftJournals.size() / 12]);
    }
    for (const BookState& left : sample) {
        for (const FaultMode mode : {FaultMode::OneCall, FaultMode::FromCall}) {
            for (std::uint64_t n = 1;; ++n) {
                SCOPED_TRACE(std::string("recovery") + (mode == FaultMode::OneCall ? " call " : " from call ") +
                             std::to_string(n));
                ASSERT_LT(n, 500u);
                putState(files.index(), left);
                EditBook book;
                injectFault(mode, n);
                const int code = bookErrorCode([&] { book.open(files.index()); });
                const bool hit = FileFaults::calls() >= n;
                FileFaults::reset();
                book.close();
                ++trials;
                EXPECT_EQ(readAll(files.index()), before);
                EXPECT_EQ(stateOf(files.index()), pristine);
                if (!hit) {
                    EXPECT_EQ(code, -1);
                    break;
                }
            }
        }
    }
    RecordProperty("trials", trials);
    std::cout << "fault trials: " << trials << ", journals left by a stop: " << leftJournals.size() << "\n";
}

// The book as a change of question 2 leaves it when it stops right after its journal is on disk: the
// journal whole, the files untouched. Stopped earlier, a change leaves a journal cut short.
BookState JournalTest::journaledChange()
{
    BookState journaled;
    for (std::uint64_t n = 1;; ++n) {
        EXPECT_LT(n, 500u);
        putState(files.index(), pristine);
        EditBook book;
        book.open(files.index());
        kOperations[1].prepare(book);
        FileFaults::failFrom(n);
        bookErrorCode([&] { book.change(); });
        const bool hit = FileFaults::calls() >= n;
        FileFaults::reset();
        book.close();
        const BookState state = stateOf(files.index());
        if (!hit || !std::equal(state.begin(), state.begin() + 5, pristine.begin()) || n >= 500) {
            break;
        }
        if (state[5]) {
            journaled = state;
        }
    }
    putState(files.index(), pristine);
    return journaled;
}

// Opens the book at `index` with `journal` beside it, which must be kept aside, not applied: the open is
// refused, the user is told where the journal went, it lies there unchanged, and the book opens again as it
// was.
void JournalTest::expectKeptAside(const std::string& index, const Bytes& journal)
{
    const BookState left = stateOf(index);
    EditBook book;
    EXPECT_EQ(bookErrorCode([&] { book.open(index); }), Book::IndexInvalid);
    const std::string kept = journalPath(index) + ".kept";
    const std::vector<BookNotice> notices = book.takeNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].kind, BookNotice::Kind::Warning);
    EXPECT_NE(notices[0].text.find(kept), std::string::npos) << notices[0].text;
    ASSERT_TRUE(fileExists(kept));
    EXPECT_EQ(readFile(kept), journal);
    std::filesystem::remove(kept);
    BookState untouched = left;
    untouched[5].reset();
    EXPECT_EQ(stateOf(index), untouched);
    EXPECT_EQ(bookErrorCode([&] { book.open(index); }), -1);
}

TEST_F(JournalTest, AJournalCutShortIsDroppedWithoutTouchingTheBook)
{
    const BookState journaled = journaledChange();
    ASSERT_TRUE(journaled[5]);
    const Bytes& journal = *journaled[5];
    for (std::size_t length = 0; length < journal.size(); length += 1 + length / 3) {
        BookState state = pristine;
        state[5] = Bytes(journal.begin(), journal.begin() + static_cast<std::ptrdiff_t>(length));
        putState(files.index(), state);
        EXPECT_EQ(readAll(files.index()), before) << length;
        EXPECT_EQ(stateOf(files.index()), pristine) << length;
    }
}

// A changed byte anywhere in a journal, in its header, its saved bytes or its checksum, keeps it from being
// applied: the files it would put back stay as they are.
TEST_F(JournalTest, AJournalWithAnyByteChangedIsKeptAsideNotApplied)
{
    const BookState journaled = journaledChange();
    ASSERT_TRUE(journaled[5]);
    const Bytes& journal = *journaled[5];
    constexpr std::size_t kHeaderSize = 8 + 5 * 16 + 4 + 4;
    ASSERT_GT(journal.size(), kHeaderSize + 4 + 200);
    std::vector<std::size_t> positions;
    for (std::size_t i = 0; i < kHeaderSize; ++i) {
        positions.push_back(i);
    }
    // The saved bytes, spread over their whole length, then the checksum.
    const std::size_t saved = journal.size() - kHeaderSize - 4;
    for (std::size_t k = 0; k < 200; ++k) {
        positions.push_back(kHeaderSize + k * saved / 200);
    }
    for (std::size_t i = journal.size() - 4; i < journal.size(); ++i) {
        positions.push_back(i);
    }
    for (const std::size_t i : positions) {
        SCOPED_TRACE(i);
        BookState state = pristine;
        Bytes changed = journal;
        changed[i] ^= 0x40;
        state[5] = changed;
        putState(files.index(), state);
        expectKeptAside(files.index(), changed);
    }
}

// A journal names the book it was written for by what its edit never touches, wherever the book lies.
TEST_F(JournalTest, AJournalIsAppliedOnlyToTheBookItWasWrittenFor)
{
    const BookState journaled = journaledChange();
    ASSERT_TRUE(journaled[5]);
    const Bytes& journal = *journaled[5];
    // The book as the change left it part-way, one file rewritten at its end and another grown: the
    // journal must put it back.
    BookState stopped = journaled;
    stopped[1]->back() ^= 0xFF;
    stopped[2]->resize(stopped[2]->size() + 100, 0x5A);

    {
        SCOPED_TRACE("another book of the same name");
        const BookFiles other;
        {
            EditBook book;
            book.open(other.index());
            for (int i = 0; i < 4; ++i) {
                book.add(fullQuestion("other " + std::to_string(i), 4 - i));
            }
        }
        writeFile(journalPath(other.index()), journal);
        expectKeptAside(other.index(), journal);
    }
    {
        SCOPED_TRACE("a backup put back beneath the journal");
        putState(files.index(), pristine);
        {
            EditBook book;
            book.open(files.index());
            EditQuestion& edit = book.select(0);
            edit.answerSide.text = makeText("as it was a week ago");
            edit.changeMask = EditQuestion::AnswerText;
            book.change();
        }
        writeFile(journalPath(files.index()), journal);
        expectKeptAside(files.index(), journal);
    }
    {
        SCOPED_TRACE("the same book, its files cut below where the edit writes them");
        BookState cut = stopped;
        cut[1]->resize(8);
        putState(files.index(), cut);
        expectKeptAside(files.index(), journal);
    }
    {
        SCOPED_TRACE("the book moved with its journal");
        const TempDir elsewhere;
        const std::string moved = elsewhere.file("MOVED.IDX");
        putState(moved, stopped);
        EXPECT_EQ(readAll(moved), before);
        EXPECT_EQ(stateOf(moved), pristine);
    }
}

// Counts reset in memory wait for the close to reach the index: until then the index on disk, not memory,
// names the book. A change after such a reset of an earlier question fails at any call; then the process
// either dies there, its counts never written, or lives on and closes the book. Either way the book opens
// before or after the change, and no journal is kept aside as another book's.
TEST_F(JournalTest, CountsResetBeforeAFailedChangeLeaveTheJournalNamingTheBook)
{
    Bytes index = *pristine[0];
    index[0] = 5; // the first question's right count
    index[4] = 7; // and its asked count
    writeFile(files.index(), index);
    pristine = stateOf(files.index());
    const auto resetAndPrepare = [&](EditBook& book) {
        book.open(files.index());
        book.resetCounts(std::vector<std::int32_t>{0});
        kOperations[1].prepare(book);
    };
    std::vector<std::string> after;
    {
        EditBook book;
        resetAndPrepare(book);
        book.change();
        book.close();
        after = readAll(files.index());
    }
    for (const bool livesOn : {false, true}) {
        SCOPED_TRACE(livesOn ? "the process lives on" : "the process dies");
        for (std::uint64_t n = 1;; ++n) {
            SCOPED_TRACE("from call " + std::to_string(n));
            ASSERT_LT(n, 500u);
            putState(files.index(), pristine);
            int code = -1;
            bool hit = false;
            BookState died;
            {
                EditBook book;
                resetAndPrepare(book);
                FileFaults::failFrom(n);
                code = bookErrorCode([&] { book.change(); });
                hit = FileFaults::calls() >= n;
                FileFaults::reset();
                died = stateOf(files.index());
            }
            if (!livesOn) {
                putState(files.index(), died);
            }
            EXPECT_EQ(readAll(files.index()), code == -1 ? after : before);
            EXPECT_FALSE(fileExists(journalPath(files.index()) + ".kept"));
            if (!hit) {
                break;
            }
        }
    }
}

// A full disk, at whichever call of an edit it strikes, is told with the file it struck and its reason.
TEST_F(JournalTest, AFailedEditNamesTheFileAndTheReason)
{
    const auto paths = bookPaths(files.index());
    for (const Operation& operation : kOperations) {
        // Once without a fault, which makes the operation's contents.
        {
            EditBook book;
            book.open(files.index());
            operation.prepare(book);
            operation.run(book);
        }
        for (std::uint64_t n = 1;; ++n) {
            SCOPED_TRACE(std::string(operation.name) + " call " + std::to_string(n));
            ASSERT_LT(n, 500u);
            putState(files.index(), pristine);
            EditBook book;
            book.open(files.index());
            operation.prepare(book);
            FileFaults::failCall(n, ENOSPC);
            std::optional<Book::Error> failure;
            try {
                operation.run(book);
            } catch (const Book::Error& error) {
                failure = error;
            }
            const bool hit = FileFaults::calls() >= n;
            FileFaults::reset();
            if (!hit) {
                break;
            }
            if (failure) {
                EXPECT_EQ(failure->code, operation.code);
                EXPECT_EQ(failure->reason, ENOSPC);
                EXPECT_NE(std::find(paths.begin(), paths.end(), failure->file), paths.end()) << failure->file;
            }
        }
    }
}

// A reader finds the journal of an edit that another opener is running, and that edit finishes before the
// reader gets to act on it: the reader must leave the finished edit alone.
TEST_F(JournalTest, AReaderNeverRollsBackAnEditThatFinishedAfterItFoundTheJournal)
{
    EditBook writer;
    writer.open(files.index());
    auto appender = std::make_unique<QuestionAppender>(writer);
    appender->add(fullQuestion("added", 2));
    ASSERT_TRUE(fileExists(journalPath(files.index())));

    // While the writer holds the book, a reader is refused at once, as in use.
    EditBook reader;
    try {
        reader.openForReading(files.index());
        ADD_FAILURE() << "a busy book opened";
    } catch (const Book::Error& error) {
        EXPECT_EQ(error.code, Book::IndexNotFound);
        EXPECT_EQ(error.reason, EWOULDBLOCK);
    }

    BookStore::setJournalFoundHook([&] {
        appender->commit();
        appender.reset();
        writer.close();
    });
    const int code = bookErrorCode([&] { reader.openForReading(files.index()); });
    BookStore::setJournalFoundHook({});
    EXPECT_EQ(code, -1);
    EXPECT_EQ(reader.count(), 5);
    reader.close();
    EXPECT_EQ(readAll(files.index()).size(), 5u);
    EXPECT_FALSE(fileExists(journalPath(files.index())));
}

// A child process makes a long change, remove and add at the front of a book with 64 MiB behind and is
// killed at moments spread over that work. After each kill the book opens as it was before one of the
// three edits or after the last, every question reads back, and no journal stays.
TEST(JournalKillTest, ABookKilledDuringAnEditOpensWhole)
{
    constexpr std::uint32_t kMiB = 1 << 20;
    const BookFiles work;
    {
        EditBook book;
        book.open(work.index());
        Question first = fullQuestion("front", 4);
        first.questionSide.sound = makeSound(4 * kMiB);
        book.add(first);
        for (int i = 0; i < 8; ++i) {
            Question behind = textQuestion("behind " + std::to_string(i), "answer");
            behind.questionSide.sound = makeSound(8 * kMiB);
            book.add(behind);
        }
    }
    const auto edits = [](const std::string& index) {
        EditBook book;
        book.open(index);
        EditQuestion& edit = book.select(0);
        edit.questionSide.sound = makeSound(6 * kMiB);
        edit.answerSide.text = makeText("changed");
        edit.changeMask = EditQuestion::QuestionSound | EditQuestion::AnswerText;
        book.change();
        book.select(0);
        book.remove();
        Question added = textQuestion("added", "at the end");
        added.answerSide.sound = makeSound(2 * kMiB);
        book.add(added);
    };

    // The states between the edits, kept as copies of the book beside the work book.
    const TempDir states;
    const auto keep = [&](int step) {
        for (const std::string& path : bookPaths(work.index())) {
            if (fileExists(path)) {
                std::filesystem::copy_file(
                    path, states.file(std::to_string(step) + "_" + std::filesystem::path(path).filename().string()),
                    std::filesystem::copy_options::overwrite_existing);
            }
        }
    };
    const auto restore = [&](int step) {
        for (const std::string& path : bookPaths(work.index())) {
            std::filesystem::remove(path);
            const std::string kept =
                states.file(std::to_string(step) + "_" + std::filesystem::path(path).filename().string());
            if (fileExists(kept)) {
                std::filesystem::copy_file(kept, path);
            }
        }
    };
    const auto sameAs = [&](int step) {
        for (const std::string& path : bookPaths(work.index())) {
            const std::string kept =
                states.file(std::to_string(step) + "_" + std::filesystem::path(path).filename().string());
            if (fileExists(kept) != fileExists(path) ||
                (fileExists(path) && (std::filesystem::file_size(kept) != std::filesystem::file_size(path) ||
                                      readFile(kept) != readFile(path)))) {
                return false;
            }
        }
        return true;
    };
    keep(0);
    {
        // The same edits, one at a time, for the states in between.
        EditBook book;
        book.open(work.index());
        EditQuestion& edit = book.select(0);
        edit.questionSide.sound = makeSound(6 * kMiB);
        edit.answerSide.text = makeText("changed");
        edit.changeMask = EditQuestion::QuestionSound | EditQuestion::AnswerText;
        book.change();
        book.close();
        keep(1);
        book.open(work.index());
        book.select(0);
        book.remove();
        book.close();
        keep(2);
    }
    restore(0);
    // Only to spread the kills over the work: how long the three edits take here, once.
    const auto started = std::chrono::steady_clock::now();
    edits(work.index());
    const auto span = std::chrono::steady_clock::now() - started;

    keep(3);

    constexpr int kTrials = 8;
    std::array<int, 4> outcomes{};
    for (int trial = 0; trial < kTrials; ++trial) {
        SCOPED_TRACE(trial);
        restore(0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            try {
                edits(work.index());
            } catch (...) {
                _exit(1);
            }
            _exit(0);
        }
        std::this_thread::sleep_for(span * (2 * trial + 1) / (2 * kTrials));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);

        EXPECT_GT(readEvery(work.index()), 0);
        EXPECT_FALSE(fileExists(journalPath(work.index())));
        int matched = -1;
        for (int step = 0; step <= 3; ++step) {
            if (sameAs(step)) {
                matched = step;
            }
        }
        EXPECT_NE(matched, -1) << "the book is none of the states between the edits";
        if (matched >= 0) {
            ++outcomes[static_cast<std::size_t>(matched)];
        }
    }
    std::cout << "kill trials: " << kTrials
              << ", books as before the change / after it / after the remove / after the add: " << outcomes[0] << " / "
              << outcomes[1] << " / " << outcomes[2] << " / " << outcomes[3] << "\n";
}
