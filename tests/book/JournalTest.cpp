#include "BookFiles.h"
#include "QuestionFixtures.h"

#include "book/CompanionPaths.h"
#include "book/EditBook.h"
#include "book/QuestionAppender.h"
#include "storage/Crc32c.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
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
    NoticeLog told;
    EditBook book{told};
    if (const auto code = bookErrorCode([&] { book.open(index); }); code) {
        std::string texts;
        for (const Notice& notice : told.take()) {
            texts += notice.text + "\n";
        }
        ADD_FAILURE() << "the book does not open: " << static_cast<int>(*code) << "\n" << texts;
        return {};
    }
    // A journal kept aside is no outcome of an edit.
    EXPECT_EQ(told.take(), std::vector<Notice>{});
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
    EditBook book{NoticeSink::unheard()};
    book.open(index);
    for (std::int32_t i = 0; i < book.count(); ++i) {
        Question question;
        book.readQuestion(i, question);
    }
    return book.count();
}

struct Operation {
    const char* name;
    Book::Code code;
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

// The failing call, when it writes, tears at a sector boundary.
void injectFault(FaultMode mode, std::uint64_t n)
{
    if (mode == FaultMode::OneCall) {
        FileFaults::failCall(n);
    } else {
        FileFaults::failFrom(n);
    }
    FileFaults::tearWrites(true);
}

class JournalTest : public testing::Test {
protected:
    void SetUp() override
    {
        FileFaults::reset();
        EditBook book{NoticeSink::unheard()};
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
    void expectKeptAside(const std::string& index, const Bytes& journal, std::int32_t count);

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
            EditBook book{NoticeSink::unheard()};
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
                std::optional<Book::Code> code;
                {
                    EditBook book{NoticeSink::unheard()};
                    book.open(files.index());
                    operation.prepare(book);
                    const std::vector<IndexRecord> records(book.records().begin(), book.records().end());
                    injectFault(mode, n);
                    code = bookErrorCode([&] { operation.run(book); });
                    hit = FileFaults::calls() >= n;
                    FileFaults::reset();
                    // Only the flush of the directory after the journal is gone may fail without failing the
                    // edit: by then the edit is complete on disk.
                    EXPECT_TRUE(!code || (hit && code == operation.code));
                    EXPECT_EQ(book.editIndex(), -1);
                    if (code && book.isOpen()) {
                        // Undone in memory too, so the book can go on.
                        EXPECT_EQ(std::vector<IndexRecord>(book.records().begin(), book.records().end()), records);
                        EXPECT_FALSE(book.dirty());
                    }
                }
                const bool succeeded = !code;
                if (hit && mode == FaultMode::FromCall && fileExists(journalPath(files.index()))) {
                    leftJournals.push_back(stateOf(files.index()));
                }
                ++trials;
                EXPECT_EQ(readAll(files.index()), succeeded ? afterQuestions : before);
                EXPECT_EQ(stateOf(files.index()), succeeded ? after : pristine);
                EXPECT_FALSE(fileExists(journalPath(files.index()) + ".kept"));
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
                EditBook book{NoticeSink::unheard()};
                injectFault(mode, n);
                const auto code = bookErrorCode([&] { book.open(files.index()); });
                const bool hit = FileFaults::calls() >= n;
                FileFaults::reset();
                book.close();
                ++trials;
                EXPECT_EQ(readAll(files.index()), before);
                EXPECT_EQ(stateOf(files.index()), pristine);
                EXPECT_FALSE(fileExists(journalPath(files.index()) + ".kept"));
                if (!hit) {
                    EXPECT_EQ(code, std::nullopt);
                    break;
                }
            }
        }
    }
    RecordProperty("trials", trials);
    std::cout << "fault trials: " << trials << ", journals left by a stop: " << leftJournals.size() << "\n";
}

// The states an edit, set up by `operation.prepare` on the book `start` at `index`, leaves when the machine
// stops at each of its file calls in turn, its writes torn: the book's files and its journal.
std::vector<BookState> stopsOf(const std::string& index, const BookState& start, const Operation& operation)
{
    std::vector<BookState> states;
    for (std::uint64_t n = 1; n < 500; ++n) {
        putState(index, start);
        EditBook book{NoticeSink::unheard()};
        book.open(index);
        operation.prepare(book);
        FileFaults::failFrom(n);
        FileFaults::tearWrites(true);
        bookErrorCode([&] { operation.run(book); });
        const bool hit = FileFaults::calls() >= n;
        FileFaults::reset();
        book.close();
        if (!hit) {
            break;
        }
        states.push_back(stateOf(index));
    }
    putState(index, start);
    return states;
}

bool filesAsIn(const BookState& state, const BookState& start)
{
    return std::equal(state.begin(), state.begin() + 5, start.begin());
}

// The state of a stop right after the journal reached the disk, the book's files still untouched.
BookState journaledBefore(const std::vector<BookState>& stops, const BookState& start)
{
    BookState journaled;
    for (const BookState& state : stops) {
        if (state[5] && filesAsIn(state, start)) {
            journaled = state;
        }
    }
    EXPECT_TRUE(journaled[5]);
    return journaled;
}

// The state of a stop in the middle of the edit's writes: the journal there, the data files part-way, the
// index not yet written, so that the book does not hold together.
BookState partWay(const std::vector<BookState>& stops, const BookState& start)
{
    std::vector<BookState> between;
    for (const BookState& state : stops) {
        if (state[5] && !filesAsIn(state, start) && state[0] == start[0]) {
            between.push_back(state);
        }
    }
    EXPECT_FALSE(between.empty());
    return between.empty() ? BookState{} : between[between.size() / 2];
}

BookState JournalTest::journaledChange()
{
    return journaledBefore(stopsOf(files.index(), pristine, kOperations[1]), pristine);
}

// Opens the book at `index` with `journal` beside it, which must be kept aside, not applied: the user is told
// where the journal went and why, it lies there unchanged, the book's files are as they were, and the book,
// whose layout holds, opens with `count` questions.
void JournalTest::expectKeptAside(const std::string& index, const Bytes& journal, std::int32_t count)
{
    const BookState left = stateOf(index);
    NoticeLog told;
    EditBook book{told};
    EXPECT_EQ(bookErrorCode([&] { book.open(index); }), std::nullopt);
    EXPECT_EQ(book.count(), count);
    book.close();
    const std::string kept = journalPath(index) + ".kept";
    const std::vector<Notice> notices = told.take();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].kind, Notice::Kind::Caution);
    EXPECT_NE(notices[0].text.find(journalPath(index) + " が"), std::string::npos) << notices[0].text;
    EXPECT_NE(notices[0].text.find(kept + " として残しました。"), std::string::npos) << notices[0].text;
    ASSERT_TRUE(fileExists(kept));
    EXPECT_EQ(readFile(kept), journal);
    std::filesystem::remove(kept);
    BookState untouched = left;
    untouched[5].reset();
    EXPECT_EQ(stateOf(index), untouched);
}

// A changed byte anywhere in a journal, in its header, its saved bytes, its sums or its checksum, keeps it from
// being applied: the files it would put back stay as they are.
TEST_F(JournalTest, AJournalWithAnyByteChangedIsKeptAsideNotApplied)
{
    const BookState journaled = journaledChange();
    ASSERT_TRUE(journaled[5]);
    const Bytes& journal = *journaled[5];
    constexpr std::size_t kHeaderSize = 8 + 5 * 32 + 5 * 4 + 4;
    ASSERT_GT(journal.size(), kHeaderSize + 4 + 200);
    std::vector<std::size_t> positions;
    for (std::size_t i = 0; i < kHeaderSize; ++i) {
        positions.push_back(i);
    }
    // The saved bytes and the sums, spread over their whole length, then the checksum.
    const std::size_t body = journal.size() - kHeaderSize - 4;
    for (std::size_t k = 0; k < 200; ++k) {
        positions.push_back(kHeaderSize + k * body / 200);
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
        expectKeptAside(files.index(), changed, 4);
    }
}

// A journal is applied where its edit left the book, part-way or not yet begun, wherever the book lies, and
// to nothing else: another book of the same name, a backup put back beneath it, the book cut below what the
// edit writes.
TEST_F(JournalTest, AJournalIsAppliedOnlyToTheFilesOfItsEdit)
{
    const std::vector<BookState> stops = stopsOf(files.index(), pristine, kOperations[1]);
    const BookState journaled = journaledBefore(stops, pristine);
    const BookState stopped = partWay(stops, pristine);
    ASSERT_TRUE(journaled[5] && stopped[5]);
    for (const BookState* state : {&journaled, &stopped}) {
        SCOPED_TRACE("the book moved with its journal");
        const TempDir elsewhere;
        const std::string moved = elsewhere.file("MOVED.IDX");
        putState(moved, *state);
        EXPECT_EQ(readAll(moved), before);
        EXPECT_EQ(stateOf(moved), pristine);
    }
    {
        SCOPED_TRACE("another book of the same name");
        const BookFiles other;
        {
            EditBook book{NoticeSink::unheard()};
            book.open(other.index());
            for (int i = 0; i < 4; ++i) {
                book.add(fullQuestion("other " + std::to_string(i), 4 - i));
            }
        }
        writeFile(journalPath(other.index()), *stopped[5]);
        expectKeptAside(other.index(), *stopped[5], 4);
    }
    {
        SCOPED_TRACE("a backup put back beneath the journal");
        putState(files.index(), pristine);
        {
            EditBook book{NoticeSink::unheard()};
            book.open(files.index());
            EditQuestion& edit = book.select(0);
            edit.answerSide.text = makeText("as it was a week ago");
            edit.changeMask = EditQuestion::AnswerText;
            book.change();
        }
        writeFile(journalPath(files.index()), *stopped[5]);
        expectKeptAside(files.index(), *stopped[5], 4);
    }
    {
        SCOPED_TRACE("the same book, its files cut below where the edit writes them");
        BookState cut = stopped;
        cut[1]->resize(8);
        putState(files.index(), cut);
        EditBook book{NoticeSink::unheard()};
        EXPECT_EQ(bookErrorCode([&] { book.open(files.index()); }), Book::IndexInvalid);
        EXPECT_EQ(readFile(journalPath(files.index()) + ".kept"), *stopped[5]);
        std::filesystem::remove(journalPath(files.index()) + ".kept");
    }
}

// Two books of one name: a journal of an edit of one, killed before it wrote a byte, lies beside the other.
// Neither an edit at the first question (which leaves nothing before it untouched) nor one of a book whose
// copy has grown since is applied to the other: it is kept aside and the other book opens as it is.
TEST_F(JournalTest, AJournalOfAnotherBookOfTheSameNameIsKeptAside)
{
    const auto bookOf = [](const std::string& index, int count, const std::string& tag) {
        EditBook book{NoticeSink::unheard()};
        book.open(index);
        for (int i = 0; i < count; ++i) {
            book.add(textQuestion(tag + std::to_string(i), "answer"));
        }
    };
    const Operation removeFirst{"remove 1", Book::RemoveFailed, [](EditBook& b) { b.select(0); },
                                [](EditBook& b) { b.remove(); }};
    const Operation changeThird{"change 3", Book::ChangeFailed,
                                [](EditBook& b) {
                                    EditQuestion& edit = b.select(2);
                                    edit.questionSide.text = makeText("X");
                                    edit.changeMask = EditQuestion::QuestionText;
                                },
                                [](EditBook& b) { b.change(); }};
    {
        SCOPED_TRACE("a book of 3 questions and one of 6");
        const BookFiles a;
        const BookFiles b;
        bookOf(a.index(), 3, "a");
        bookOf(b.index(), 6, "b");
        const BookState start = stateOf(a.index());
        const BookState journaled = journaledBefore(stopsOf(a.index(), start, removeFirst), start);
        ASSERT_TRUE(journaled[5]);
        writeFile(journalPath(b.index()), *journaled[5]);
        expectKeptAside(b.index(), *journaled[5], 6);
    }
    {
        SCOPED_TRACE("two copies of one list, the second grown by 5 questions");
        const BookFiles a;
        const BookFiles b;
        bookOf(a.index(), 6, "q");
        const BookState list = stateOf(a.index());
        putState(b.index(), list);
        bookOf(b.index(), 5, "more");
        for (const Operation* operation : {&changeThird, &removeFirst}) {
            SCOPED_TRACE(operation->name);
            const std::vector<BookState> stops = stopsOf(a.index(), list, *operation);
            for (const BookState& state : {journaledBefore(stops, list), partWay(stops, list)}) {
                ASSERT_TRUE(state[5]);
                writeFile(journalPath(b.index()), *state[5]);
                expectKeptAside(b.index(), *state[5], 11);
            }
        }
    }
}

// A backup of 5 questions of equal size is made; a 6th is added and a removal of the first is killed; the
// backup is copied back beneath the journal. The journal is kept aside and the backup opens as it was.
TEST_F(JournalTest, ABackupPutBackBeneathAJournalIsLeftAsItIs)
{
    const BookFiles work;
    {
        EditBook book{NoticeSink::unheard()};
        book.open(work.index());
        for (int i = 1; i <= 5; ++i) {
            book.add(textQuestion("q" + std::to_string(i), "a" + std::to_string(i)));
        }
    }
    const BookState backup = stateOf(work.index());
    {
        EditBook book{NoticeSink::unheard()};
        book.open(work.index());
        book.add(textQuestion("q6", "a6"));
    }
    const Operation removeFirst{"remove 1", Book::RemoveFailed, [](EditBook& b) { b.select(0); },
                                [](EditBook& b) { b.remove(); }};
    const BookState six = stateOf(work.index());
    const std::vector<BookState> stops = stopsOf(work.index(), six, removeFirst);
    for (const BookState& state : {journaledBefore(stops, six), partWay(stops, six), stops.back()}) {
        if (!state[5]) {
            continue;
        }
        BookState restored = backup;
        restored[5] = state[5];
        putState(work.index(), restored);
        expectKeptAside(work.index(), *state[5], 5);
    }
}

namespace {

void putWord(Bytes& bytes, std::uint64_t value, int size)
{
    for (int i = 0; i < size; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

void putCrc(Bytes& bytes)
{
    Crc32c crc;
    crc.update(bytes.data(), bytes.size());
    putWord(bytes, crc.value(), 4);
}

// A journal with every length and position 0 and checksums that hold: of an earlier build's form, which
// summed the untouched bytes before each position into one identity, or of this build's.
Bytes forgedJournal(bool earlierForm)
{
    Bytes bytes;
    for (const char c : std::string(earlierForm ? "SMRJNL03" : "SMRJNL04")) {
        bytes.push_back(static_cast<std::uint8_t>(c));
    }
    bytes.resize(bytes.size() + (earlierForm ? 5 * 16 + 4 : 5 * 32 + 5 * 4), 0);
    putCrc(bytes);
    putCrc(bytes);
    return bytes;
}

} // namespace

// A forged journal whose checksums hold but whose lengths are all 0 proves nothing about a book with
// questions, in either form, and changes no byte of it; beside an empty book it proves that the book is as
// before, and changes no byte either.
TEST_F(JournalTest, AForgedJournalChangesNoByte)
{
    for (const bool earlierForm : {true, false}) {
        SCOPED_TRACE(earlierForm ? "an earlier build's form" : "this build's form");
        putState(files.index(), pristine);
        writeFile(journalPath(files.index()), forgedJournal(earlierForm));
        expectKeptAside(files.index(), forgedJournal(earlierForm), 4);
    }
    const BookFiles empty;
    writeFile(journalPath(empty.index()), forgedJournal(false));
    EXPECT_EQ(readAll(empty.index()), std::vector<std::string>{});
    EXPECT_FALSE(fileExists(journalPath(empty.index())));
    for (const std::string& path : bookPaths(empty.index())) {
        EXPECT_TRUE(!fileExists(path) || readFile(path).empty()) << path;
    }
}

// A journal cut short, by any number of bytes, is never applied and never deleted: it is kept aside. Beside
// the untouched book, the book then opens; beside the book its edit left half-done, the open is refused
// naming the fault, and the journal kept aside still holds what puts the book back.
TEST_F(JournalTest, AJournalCutShortIsKeptAsideAndABrokenBookRefusedNamingItsFault)
{
    const std::vector<BookState> stops = stopsOf(files.index(), pristine, kOperations[1]);
    const BookState journaled = journaledBefore(stops, pristine);
    const BookState stopped = partWay(stops, pristine);
    ASSERT_TRUE(journaled[5] && stopped[5]);
    for (std::size_t length = 0; length < journaled[5]->size(); length += 1 + length / 3) {
        SCOPED_TRACE(length);
        BookState state = pristine;
        state[5] = Bytes(journaled[5]->begin(), journaled[5]->begin() + static_cast<std::ptrdiff_t>(length));
        putState(files.index(), state);
        expectKeptAside(files.index(), *state[5], 4);
    }
    BookState cut = stopped;
    cut[5]->pop_back();
    putState(files.index(), cut);
    NoticeLog told;
    EditBook book{told};
    EXPECT_EQ(bookErrorCode([&] { book.open(files.index()); }), Book::IndexInvalid);
    const std::vector<Notice> notices = told.take();
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_NE(notices[0].text.find("が途中で切れているため"), std::string::npos) << notices[0].text;
    EXPECT_EQ(notices[1].kind, Notice::Kind::Warning);
    EXPECT_EQ(notices[1].text.rfind(files.index() + ": ", 0), 0u) << notices[1].text;
    const std::string kept = journalPath(files.index()) + ".kept";
    EXPECT_EQ(readFile(kept), *cut[5]);
    // Whole again, the journal puts the book back.
    std::filesystem::remove(kept);
    writeFile(journalPath(files.index()), *stopped[5]);
    EXPECT_EQ(readAll(files.index()), before);
    EXPECT_EQ(stateOf(files.index()), pristine);
}

// Whatever lies under the journal's name that is no regular file keeps the book from none of its work: it is
// renamed aside as it is, and the book opens.
TEST_F(JournalTest, AJournalThatIsNoRegularFileIsKeptAside)
{
    const std::string journal = journalPath(files.index());
    const std::string kept = journal + ".kept";
    struct Case {
        const char* name;
        std::function<void()> make;
        mode_t type;
    };
    const Case cases[] = {
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(journal.c_str(), 0644), 0); }, S_IFIFO},
        {"a directory", [&] { std::filesystem::create_directory(journal); }, S_IFDIR},
        {"a socket",
         [&] {
             const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             ASSERT_LT(journal.size(), sizeof address.sun_path);
             std::memcpy(address.sun_path, journal.c_str(), journal.size() + 1);
             EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
             ::close(fd);
         },
         S_IFSOCK},
        {"a link to /dev/zero", [&] { std::filesystem::create_symlink("/dev/zero", journal); }, S_IFLNK},
        {"a link to itself", [&] { std::filesystem::create_symlink(journal, journal); }, S_IFLNK},
        {"a link to nothing", [&] { std::filesystem::create_symlink(journal + ".none", journal); }, S_IFLNK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        NoticeLog told;
        EditBook book{told};
        EXPECT_EQ(bookErrorCode([&] { book.open(files.index()); }), std::nullopt);
        EXPECT_EQ(book.count(), 4);
        const std::vector<Notice> notices = told.take();
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0].text, "途中で止まった編集の記録 " + journal +
                                       " が通常のファイルではないため、問題集に当てずに " + kept +
                                       " として残しました。");
        struct stat st {};
        ASSERT_EQ(::lstat(kept.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & S_IFMT, c.type);
        std::filesystem::remove(kept);
        EXPECT_EQ(stateOf(files.index()), pristine);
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
        EditBook book{NoticeSink::unheard()};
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
            std::optional<Book::Code> code;
            bool hit = false;
            BookState died;
            {
                EditBook book{NoticeSink::unheard()};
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
            EXPECT_EQ(readAll(files.index()), !code ? after : before);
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
    std::vector<std::string> paths;
    for (const std::string& path : bookPaths(files.index())) {
        paths.push_back(path);
    }
    // The journal is written under another name until it is whole.
    paths.push_back(journalPath(files.index()) + ".new");
    for (const Operation& operation : kOperations) {
        // Once without a fault, which makes the operation's contents.
        {
            EditBook book{NoticeSink::unheard()};
            book.open(files.index());
            operation.prepare(book);
            operation.run(book);
        }
        for (std::uint64_t n = 1;; ++n) {
            SCOPED_TRACE(std::string(operation.name) + " call " + std::to_string(n));
            ASSERT_LT(n, 500u);
            putState(files.index(), pristine);
            EditBook book{NoticeSink::unheard()};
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
                EXPECT_EQ(failure->kind(), operation.code);
                EXPECT_EQ(failure->cause.reason, ENOSPC);
                EXPECT_NE(std::find(paths.begin(), paths.end(), failure->cause.file), paths.end())
                    << failure->cause.file;
            }
        }
    }
}

// A reader finds the journal of an edit that another opener is running, and that edit finishes before the
// reader gets to act on it: the reader must leave the finished edit alone.
TEST_F(JournalTest, AReaderNeverRollsBackAnEditThatFinishedAfterItFoundTheJournal)
{
    EditBook writer{NoticeSink::unheard()};
    writer.open(files.index());
    auto appender = std::make_unique<QuestionAppender>(writer);
    // Large enough that part of it goes to the files, behind a journal, before the commit.
    Question added = fullQuestion("added", 2);
    added.questionSide.sound = makeSound(1200 * 1024);
    appender->add(added);
    ASSERT_TRUE(fileExists(journalPath(files.index())));

    // While the writer holds the book, a reader is refused at once, as in use.
    EditBook reader{NoticeSink::unheard()};
    try {
        reader.openForReading(files.index());
        ADD_FAILURE() << "a busy book opened";
    } catch (const Book::Error& error) {
        EXPECT_EQ(error.kind(), Book::IndexNotFound);
        EXPECT_EQ(error.cause.reason, EWOULDBLOCK);
    }

    BookStore::setJournalFoundHook([&] {
        appender->commit();
        appender.reset();
        writer.close();
    });
    const auto code = bookErrorCode([&] { reader.openForReading(files.index()); });
    BookStore::setJournalFoundHook({});
    EXPECT_EQ(code, std::nullopt);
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
        EditBook book{NoticeSink::unheard()};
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
        EditBook book{NoticeSink::unheard()};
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
        EditBook book{NoticeSink::unheard()};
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
        EXPECT_FALSE(fileExists(journalPath(work.index()) + ".kept"));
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
