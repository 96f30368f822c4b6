#include "BookFiles.h"
#include "QuestionFixtures.h"

#include "book/CompanionPaths.h"
#include "book/EditBook.h"
#include "book/QuestionAppender.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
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
    void TearDown() override { FileFaults::reset(); }

    BookFiles files;
    RecordingPresenter presenter;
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

TEST_F(JournalTest, AJournalCutShortIsDroppedAndOneThatDoesNotHoldTogetherTooWithoutTouchingTheBook)
{
    // A journal of a change, written but not yet acted on, cut at every length and with each byte changed.
    // Stopped right after its journal is on disk, a change leaves the journal whole and the files untouched;
    // stopped earlier, a journal cut short. The last stop with untouched files gives the whole journal.
    BookState journaled;
    for (std::uint64_t n = 1;; ++n) {
        ASSERT_LT(n, 500u);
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
        if (!hit || !std::equal(state.begin(), state.begin() + 5, pristine.begin())) {
            break;
        }
        if (state[5]) {
            journaled = state;
        }
    }
    ASSERT_TRUE(journaled[5]);
    const Bytes journal = *journaled[5];
    std::vector<Bytes> damaged;
    for (std::size_t length = 0; length < journal.size(); length += 1 + length / 3) {
        damaged.emplace_back(journal.begin(), journal.begin() + static_cast<std::ptrdiff_t>(length));
    }
    // The saved bytes reach the disk before the CRC that vouches for them, so only the header and the CRC
    // can be found damaged: a stop cuts a journal short, it never changes bytes already written.
    constexpr std::size_t kHeaderSize = 8 + 5 * 16;
    for (std::size_t i = 0; i < journal.size(); i = i + 1 == kHeaderSize ? journal.size() - 4 : i + 1) {
        Bytes changed = journal;
        changed[i] ^= 0x40;
        damaged.push_back(changed);
    }
    for (const Bytes& bytes : damaged) {
        BookState state = pristine;
        state[5] = bytes;
        putState(files.index(), state);
        EXPECT_EQ(readAll(files.index()), before) << bytes.size();
        EXPECT_EQ(stateOf(files.index()), pristine) << bytes.size();
    }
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
                std::filesystem::copy_file(path, states.file(std::to_string(step) + "_" +
                                                             std::filesystem::path(path).filename().string()),
                                           std::filesystem::copy_options::overwrite_existing);
            }
        }
    };
    const auto restore = [&](int step) {
        for (const std::string& path : bookPaths(work.index())) {
            std::filesystem::remove(path);
            const std::string kept = states.file(std::to_string(step) + "_" + std::filesystem::path(path).filename().string());
            if (fileExists(kept)) {
                std::filesystem::copy_file(kept, path);
            }
        }
    };
    const auto sameAs = [&](int step) {
        for (const std::string& path : bookPaths(work.index())) {
            const std::string kept = states.file(std::to_string(step) + "_" + std::filesystem::path(path).filename().string());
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
    std::cout << "kill trials: " << kTrials << ", books as before the change / after it / after the remove / after the add: "
              << outcomes[0] << " / " << outcomes[1] << " / " << outcomes[2] << " / " << outcomes[3] << "\n";
}
