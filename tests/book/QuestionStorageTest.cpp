/*
 * Exercises an editing book on disk: questions are added, changed, removed and read, then both the
 * book's answers and the raw file bytes are checked. Every question has a question segment
 * followed by an answer segment in each data file, and its index record holds where they start.
 * The sentinel, a record behind the last one, holds where the files end. Tests that rewrite files
 * by hand close the book first and open it afterwards, because an open book works from records in
 * memory. Fault injection is static state shared between tests, so the fixture resets it before
 * and after each one.
 */
#include "BookFiles.h"
#include "QuestionFixtures.h"

#include "book/CompanionPaths.h"
#include "book/EditBook.h"
#include "book/QuestionAppender.h"
#include "book/QuizBook.h"
#include "storage/MemoryReader.h"
#include "storage/MemoryWriter.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

using namespace sumire;
using namespace sumire::test;

namespace {

using Lengths = std::array<std::uint64_t, kDataFiles.size()>;
using DataBytes = std::array<Bytes, kDataFiles.size()>;

// The enum value of a file picks its slot; slot 0 is the text file. Sizes are asked of the file
// system, not of the book, and file_size throws if a file is absent, which fails the test.
Lengths lengthsOf(const BookFiles& files)
{
    Lengths lengths{};
    for (const DataFile file : kDataFiles) {
        lengths[static_cast<std::size_t>(file)] = std::filesystem::file_size(files.data(file));
    }
    return lengths;
}

// Takes whole contents rather than lengths, so that a comparison also catches bytes overwritten in
// place while the file kept its size.
DataBytes bytesOf(const BookFiles& files)
{
    DataBytes bytes;
    for (const DataFile file : kDataFiles) {
        bytes[static_cast<std::size_t>(file)] = readFile(files.data(file));
    }
    return bytes;
}

// Copies the index together with the data files, since offsets in one only make sense with the
// contents of the others. When `to` belongs to the fixture's book, that book has to be closed, or
// its records in memory would no longer match the files.
void copyBook(const BookFiles& from, const BookFiles& to)
{
    writeFile(to.index(), readFile(from.index()));
    for (const DataFile file : kDataFiles) {
        writeFile(to.data(file), readFile(from.data(file)));
    }
}

// An editing book on five fresh files, open.
class QuestionEditTest : public testing::Test {
protected:
    // The faults are cleared before the open, because one still armed would strike the open
    // itself.
    void SetUp() override
    {
        FileFaults::reset();
        book.open(files.index());
    }
    // Runs even when an ASSERT leaves the test early, so a fault still armed cannot reach the next
    // test.
    void TearDown() override { FileFaults::reset(); }

    // Adds `n` full questions tagged "0", "1"... and reopens the book, so that it starts unchanged.
    void addFull(int n)
    {
        for (int i = 0; i < n; ++i) {
            book.add(fullQuestion(std::to_string(i)));
        }
        reopen();
    }
    // Going through a close and an open makes what follows depend on the files instead of on
    // records still held in memory.
    void reopen()
    {
        book.close();
        book.open(files.index());
    }
    // Gives one line to compare: the question side, "||", then the answer side, with "-" for a
    // content that is absent. It starts from a fresh Question, so nothing from an earlier read can
    // show up in the result.
    std::string read(std::int32_t index)
    {
        Question question;
        book.readQuestion(index, question);
        return describe(question);
    }

    // Members are destroyed in reverse order, so the book goes first, while the log it was given
    // and the files it has open still exist.
    BookFiles files;
    NoticeLog told;
    EditBook book{told};
};

} // namespace

// Even a question without contents takes up room: a zero length word of 4 bytes per side for texts
// and supple, and 8 bytes per side for images and sounds, which have a format word behind the
// length.
TEST_F(QuestionEditTest, EmptyQuestionInAnEmptyBookGivesTheFirstLayout)
{
    book.add(Question{});

    // The question offsets and the counts stay zero because this is the first question. Each
    // answer offset is simply the size of the empty question segment before it, 4 or 8.
    IndexRecord expected{};
    expected.answerText = 4;
    expected.answerImage = 8;
    expected.answerSound = 8;
    expected.answerSupple = 4;
    ASSERT_EQ(book.count(), 1);
    EXPECT_EQ(book.records()[0], expected);
    // Two empty segments per file: 2 * 4 = 8 bytes for texts and supple, 2 * 8 = 16 for images and
    // sounds.
    EXPECT_EQ(lengthsOf(files), (Lengths{8, 16, 16, 8}));
    for (const DataFile file : kDataFiles) {
        // The sentinel must equal the file length, because the next question is appended there and
        // the last question ends there.
        EXPECT_EQ(book.sentinel().questionOffset(file), lengthsOf(files)[static_cast<std::size_t>(file)]);
        const Bytes bytes = readFile(files.data(file));
        EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; }));
    }
    EXPECT_EQ(read(0), "- | - | - | - || - | - | - | -");

    book.close();
    // The index file holds the question's record alone; the sentinel is not written to it.
    EXPECT_EQ(readIndex(files.index()), std::vector<IndexRecord>{expected});
}

// Reads back through the book first, then follows the record's offsets into the raw files to pin
// down the segment layout: length word, format word, contents.
TEST_F(QuestionEditTest, AddedContentsReadBackAfterReopeningInTheirSegments)
{
    const Question full = fullQuestion("one");
    book.add(full);
    book.add(textQuestion("second", "answer"));
    reopen();

    EXPECT_EQ(read(0), describe(full));
    EXPECT_EQ(read(1), "second | - | - | - || answer | - | - | -");

    // Images are stored as JPEG behind the format word 3, sounds byte for byte behind the format word 1.
    const IndexRecord& record = book.records()[0];
    const Bytes images = readFile(files.data(DataFile::Images));
    EXPECT_EQ(wordAt(images, record.questionImage + 4), 3u);
    // FF D8 is the marker that opens a JPEG stream; it sits right behind the two words, at offset
    // 8 of the segment.
    EXPECT_EQ(images.at(record.questionImage + 8), 0xFF);
    EXPECT_EQ(images.at(record.questionImage + 9), 0xD8);
    // The length word of an image counts only the JPEG, not the 8 bytes of words before it, and
    // the answer segment follows without a gap.
    EXPECT_EQ(record.answerImage, record.questionImage + 8 + wordAt(images, record.questionImage));
    const Bytes sounds = readFile(files.data(DataFile::Sounds));
    const std::uint32_t soundLength = wordAt(sounds, record.answerSound);
    EXPECT_EQ(wordAt(sounds, record.answerSound + 4), 1u);
    // Checked before the bytes are compared, so that the range taken from the file is known to be
    // as long as the original sound.
    EXPECT_EQ(soundLength, full.answerSide.sound->size());
    EXPECT_TRUE(std::equal(sounds.begin() + record.answerSound + 8,
                           sounds.begin() + record.answerSound + 8 + soundLength, full.answerSide.sound->buffer()));
}

// A segment is read in one call up to where the next record's segment starts; records whose segments
// are not in file order make that guess wrong in both directions, and every question still reads whole.
TEST_F(QuestionEditTest, QuestionsReadWholeWhateverOrderTheirSegmentsAreIn)
{
    const Question full = fullQuestion("full");
    book.add(textQuestion("first", "a"));
    book.add(full);
    book.add(textQuestion("last", "c"));
    book.close();
    auto records = readIndex(files.index());
    // Record 1 now points at the last question's segments, the farthest in the files, while record
    // 2 points at the middle ones. Seen from record 0 the next start lies too far on, beyond the
    // full question; seen from record 1 it lies before its own start.
    std::swap(records[1], records[2]);
    writeFile(files.index(), indexBytes(records));
    book.open(files.index());

    EXPECT_EQ(read(0), "first | - | - | - || a | - | - | -");
    EXPECT_EQ(read(1), "last | - | - | - || c | - | - | -");
    EXPECT_EQ(read(2), describe(full));
}

// An appender that goes out of scope without a commit must leave no trace in the count, the data
// files, the index or a journal; a committed one must add all its questions in order.
TEST_F(QuestionEditTest, AnAppenderAddsItsWholeRunOnlyWhenCommitted)
{
    addFull(1);
    // The snapshots are taken after addFull has reopened the book, so the index file on disk is
    // already up to date with the one question.
    const DataBytes data = bytesOf(files);
    const Bytes index = readFile(files.index());
    {
        // The inner block ends the appender's life without a commit, which is the case under test.
        // Two questions are added so that more than the latest one has to vanish.
        QuestionAppender dropped(book);
        dropped.add(textQuestion("dropped", "a"));
        dropped.add(fullQuestion("dropped too"));
    }
    EXPECT_EQ(book.count(), 1);
    EXPECT_EQ(bytesOf(files), data);
    EXPECT_EQ(readFile(files.index()), index);
    EXPECT_FALSE(fileExists(journalPath(files.index())));

    QuestionAppender appender(book);
    appender.add(textQuestion("second", "b"));
    appender.add(fullQuestion("third"));
    appender.commit();
    // A journal left behind after the commit would mean the run was not finished, so its absence
    // is checked before anything is read.
    EXPECT_FALSE(fileExists(journalPath(files.index())));
    // Read once from the open book and again after reopening, which shows that the records in
    // memory and those in the index file agree.
    EXPECT_EQ(read(1), "second | - | - | - || b | - | - | -");
    reopen();
    ASSERT_EQ(book.count(), 3);
    EXPECT_EQ(read(0), describe(fullQuestion("0")));
    EXPECT_EQ(read(1), "second | - | - | - || b | - | - | -");
    EXPECT_EQ(read(2), describe(fullQuestion("third")));
}

// Reading every question in turn reads ahead of them; an edit in between must not leave stale bytes to
// be served.
TEST_F(QuestionEditTest, QuestionsReadInTurnShowEveryEditMadeBetweenTheReads)
{
    for (int i = 0; i < 6; ++i) {
        book.add(textQuestion("q" + std::to_string(i), "a" + std::to_string(i)));
    }
    // Goes through the questions in ascending order on purpose, since only reads in turn cause
    // reading ahead. The count is asked for on each round, so the same lambda serves after a
    // remove or an add.
    auto readAll = [&] {
        std::string all;
        for (std::int32_t i = 0; i < book.count(); ++i) {
            all += read(i) + "\n";
        }
        return all;
    };
    const std::string before = readAll();

    // A longer text moves the contents of all later questions in the text file, so bytes read
    // ahead during the first pass are now at the wrong place.
    EditQuestion& edit = book.select(2);
    edit.questionSide.text = makeText("a much longer question than before");
    edit.changeMask = EditQuestion::QuestionText;
    book.change();
    std::string expected = before;
    // The search string includes the space after "q2", so that exactly the question text is
    // replaced and the separator behind it is put back.
    expected.replace(expected.find("q2 "), 3, "a much longer question than before ");
    EXPECT_EQ(readAll(), expected);

    // Removing the first question shifts everything that was read before; the expected string
    // loses its first line, including the line break.
    book.select(0);
    book.remove();
    expected.erase(0, expected.find('\n') + 1);
    EXPECT_EQ(readAll(), expected);

    // An append changes no existing offset, but it does move the end of the files, which an
    // earlier pass may have read up to.
    book.add(textQuestion("added", "at the end"));
    EXPECT_EQ(readAll(), expected + "added | - | - | - || at the end | - | - | -\n");
}

// Starts one below the limit, so that one add succeeds and the next is refused with BookFull. The
// refusal must come before anything is written, which the unchanged lengths show.
TEST_F(QuestionEditTest, TheBookHoldsAtMost32766Questions)
{
    // 32,765 questions without contents, written directly.
    constexpr std::uint32_t kCount = 32765;
    std::vector<IndexRecord> records(kCount);
    for (std::uint32_t i = 0; i < kCount; ++i) {
        for (const DataFile file : kDataFiles) {
            // An empty segment is 8 bytes for images and sounds and 4 otherwise. With two segments
            // per question, question 1 starts at 16 in the images and its answer side at 24; in
            // the texts these are 8 and 12.
            const std::uint32_t segment = file == DataFile::Images || file == DataFile::Sounds ? 8 : 4;
            records[i].questionOffset(file) = 2 * segment * i;
            records[i].answerOffset(file) = 2 * segment * i + segment;
        }
    }
    book.close();
    writeFile(files.index(), indexBytes(records));
    // Zero bytes are all these files need, since each length word of 0 means no content. The sizes
    // are two segments for each of the questions, matching the offsets above.
    writeFile(files.data(DataFile::Texts), Bytes(8 * kCount, 0));
    writeFile(files.data(DataFile::Images), Bytes(16 * kCount, 0));
    writeFile(files.data(DataFile::Sounds), Bytes(16 * kCount, 0));
    writeFile(files.data(DataFile::Supple), Bytes(8 * kCount, 0));
    book.open(files.index());

    book.add(textQuestion("last", "one"));
    EXPECT_EQ(book.count(), 32766);
    const Lengths full = lengthsOf(files);
    EXPECT_EQ(bookErrorCode([&] { book.add(textQuestion("too", "many")); }), Book::BookFull);
    EXPECT_EQ(book.count(), 32766);
    EXPECT_EQ(lengthsOf(files), full);
    // The question accepted last must still read correctly after the refused one.
    EXPECT_EQ(read(32765), "last | - | - | - || one | - | - | -");
}

// The records and the sentinel share the capacity. Seven questions and the sentinel fill 8 places
// exactly; the eighth question would need a ninth place, so the capacity goes to 16.
TEST_F(QuestionEditTest, CapacityDoublesWhenTheSentinelWouldHaveNoRoom)
{
    for (int i = 0; i < 3; ++i) {
        book.add(textQuestion("q" + std::to_string(i), "a"));
    }
    // Reopening sets the capacity from the file's three questions, which gives a known starting
    // point of 8.
    reopen();
    EXPECT_EQ(book.capacity(), 8);
    for (int i = 3; i < 7; ++i) {
        book.add(textQuestion("q" + std::to_string(i), "a"));
    }
    EXPECT_EQ(book.capacity(), 8);
    book.add(textQuestion("q7", "a"));
    EXPECT_EQ(book.capacity(), 16);
    // Reads the questions from before the growth as well, as their records have to be carried over
    // into the larger storage.
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(read(i), "q" + std::to_string(i) + " | - | - | - || a | - | - | -");
    }
}

// An add writes to several files and can fail between any two of them, so it has to restore the
// ones already extended. First a content is refused, then each platform call in turn is made to
// fail.
TEST_F(QuestionEditTest, FailedAddLeavesTheFilesAtTheirOldLengths)
{
    addFull(1);
    const DataBytes before = bytesOf(files);

    // A content that cannot be stored, in the last file written: a URL too long to be read back.
    Question unstorable = fullQuestion("x");
    // The URL has 7 + 300 = 307 bytes. As supple is written last, the other three files have
    // already grown when the refusal comes and must be cut back.
    unstorable.answerSide.supple = makeSupple("http://" + std::string(300, 'x'));
    EXPECT_EQ(bookErrorCode([&] { book.add(unstorable); }), Book::AddFailed);
    EXPECT_EQ(bytesOf(files), before);
    EXPECT_EQ(book.count(), 1);
    EXPECT_FALSE(book.dirty());

    // A platform failure at any call of an add.
    const Question added = fullQuestion("added");
    // Each round makes the n-th call of one add fail. When n exceeds the number of calls an add
    // makes, nothing fails, the add succeeds and the loop ends.
    std::uint64_t n = 1;
    for (;; ++n) {
        FileFaults::failCall(n);
        const auto code = bookErrorCode([&] { book.add(added); });
        // Tells whether the fault was reached, and has to be evaluated before the reset on the
        // next line clears the counting.
        const bool hit = FileFaults::calls() >= n;
        FileFaults::reset();
        if (!hit) {
            // This successful add is left in place; the checks after the loop count on finding it
            // as question 1.
            EXPECT_EQ(code, std::nullopt);
            break;
        }
        if (!code) {
            // Struck the flush of the directory once the journal was gone: the add was complete on disk.
            EXPECT_EQ(book.count(), 2) << n;
            // Takes the stored question out again, so that the next round starts from the one
            // question that `before` describes.
            book.select(1);
            book.remove();
            continue;
        }
        EXPECT_EQ(code, Book::AddFailed) << n;
        EXPECT_EQ(bytesOf(files), before) << n;
        EXPECT_EQ(book.count(), 1) << n;
        EXPECT_FALSE(book.dirty()) << n;
        // The sentinel has to go back along with the files; otherwise the next add would be
        // recorded behind the real end of a file.
        for (const DataFile file : kDataFiles) {
            EXPECT_EQ(book.sentinel().questionOffset(file), before[static_cast<std::size_t>(file)].size());
        }
    }
    // Guards against a loop that ends at once because faults never strike: at least eight
    // different calls must have been made to fail.
    EXPECT_GT(n, 8u);
    EXPECT_EQ(book.count(), 2);
    EXPECT_EQ(read(1), describe(added));
}

// Pins down which code applies in which state. An open book without questions answers NoQuestions,
// an index outside a filled book BadQuestionIndex, and a closed book NotOpen.
TEST_F(QuestionEditTest, ClosedEmptyAndUnselectedBooksRefuseEditing)
{
    EXPECT_EQ(bookErrorCode([&] { book.select(0); }), Book::NoQuestions);
    EXPECT_EQ(bookErrorCode([&] { book.change(); }), Book::NothingSelected);
    EXPECT_EQ(bookErrorCode([&] { book.remove(); }), Book::NothingSelected);
    book.add(Question{});
    // With one question the valid index is 0, so 1 tests the first value too high and -1 the first
    // too low.
    EXPECT_EQ(bookErrorCode([&] { book.select(1); }), Book::BadQuestionIndex);
    EXPECT_EQ(bookErrorCode([&] { book.select(-1); }), Book::BadQuestionIndex);
    EXPECT_EQ(book.editIndex(), -1);
    book.close();
    EXPECT_EQ(bookErrorCode([&] { book.select(0); }), Book::NotOpen);
    EXPECT_EQ(bookErrorCode([&] { book.add(Question{}); }), Book::NotOpen);
}

// Changes the middle of three questions, so that damage to the neighbour before it and wrong
// offsets in the one after it would both show.
TEST_F(QuestionEditTest, ChangeRewritesOnlyTheKindsItsMaskNames)
{
    addFull(3);
    // Each mask starts from this copy of the files; otherwise sizes and offsets would depend on
    // the masks tried before it.
    const BookFiles pristine;
    copyBook(files, pristine);
    const std::vector<IndexRecord> records = readIndex(files.index());
    using Bit = EditQuestion::ChangeBit;
    // The masks cover one side alone, both sides of one kind, different kinds on different sides,
    // and finally all bits at once.
    const std::uint8_t masks[] = {Bit::AnswerSupple,
                                  Bit::QuestionText,
                                  Bit::AnswerText,
                                  Bit::QuestionText | Bit::AnswerText,
                                  Bit::QuestionImage | Bit::AnswerSound,
                                  0xFF};
    for (const std::uint8_t mask : masks) {
        SCOPED_TRACE(static_cast<int>(mask));
        book.close();
        copyBook(pristine, files);
        book.open(files.index());
        const DataBytes before = bytesOf(files);

        // The replacements differ in size from what they replace, and one side loses its URL.
        Question replacement = fullQuestion("a longer replacement", 2);
        replacement.questionSide.supple.reset();
        // The selected question already holds its current contents. Only the kinds named by the
        // mask are replaced below, so `edit` ends up as exactly the mixture that must be stored.
        EditQuestion& edit = book.select(1);
        Question expected;
        for (const Question::Side side : {Question::Side::Question, Question::Side::Answer}) {
            QuestionSide& from = replacement.side(side);
            QuestionSide& to = edit.side(side);
            if (mask & EditQuestion::changeBit(DataFile::Texts, side)) {
                to.text = std::move(from.text);
            }
            if (mask & EditQuestion::changeBit(DataFile::Images, side)) {
                to.image = std::move(from.image);
            }
            if (mask & EditQuestion::changeBit(DataFile::Sounds, side)) {
                to.sound = std::move(from.sound);
            }
            if (mask & EditQuestion::changeBit(DataFile::Supple, side)) {
                to.supple = std::move(from.supple);
            }
        }
        // Described before the change, because a successful change gives up the selection.
        const std::string wanted = describe(edit);
        edit.changeMask = mask;
        book.change();

        EXPECT_EQ(book.editIndex(), -1);
        // The index file is written with the data files, not left to the close.
        EXPECT_FALSE(book.dirty());
        EXPECT_EQ(readIndex(files.index()), std::vector<IndexRecord>(book.records().begin(), book.records().end()));
        EXPECT_EQ(read(0), describe(fullQuestion("0")));
        EXPECT_EQ(read(1), wanted);
        EXPECT_EQ(read(2), describe(fullQuestion("2")));
        const DataBytes after = bytesOf(files);
        for (const DataFile file : kDataFiles) {
            const auto i = static_cast<std::size_t>(file);
            // A file counts as touched if either side's bit is set, since rewriting one segment
            // can move all that lies behind it.
            const bool touched = mask & (EditQuestion::changeBit(file, Question::Side::Question) |
                                         EditQuestion::changeBit(file, Question::Side::Answer));
            // The question's own start never moves, nor does anything before the first rewritten segment.
            EXPECT_EQ(book.records()[1].questionOffset(file), records[1].questionOffset(file));
            // With the question bit set, bytes may differ from the question segment on. Otherwise
            // the question segment must survive too, so the comparison reaches up to the answer
            // segment.
            const std::uint32_t firstChanged = mask & EditQuestion::changeBit(file, Question::Side::Question)
                                                   ? records[1].questionOffset(file)
                                                   : records[1].answerOffset(file);
            EXPECT_TRUE(std::equal(before[i].begin(), before[i].begin() + firstChanged, after[i].begin()));
            if (!touched) {
                EXPECT_EQ(after[i], before[i]) << i;
                // In an untouched file the following offsets must stay as they were as well;
                // adjusting them by another file's growth would point them at the wrong bytes.
                EXPECT_EQ(book.records()[1].answerOffset(file), records[1].answerOffset(file));
                EXPECT_EQ(book.records()[2].questionOffset(file), records[2].questionOffset(file));
            }
            EXPECT_EQ(book.sentinel().questionOffset(file), after[i].size());
        }
    }
}

// The mask alone decides what is written. An edit without its bit set reaches no file, yet it
// stays in the selected question, and so does the selection.
TEST_F(QuestionEditTest, ChangeWithAnEmptyMaskKeepsTheSelection)
{
    addFull(2);
    const DataBytes before = bytesOf(files);
    book.select(1).answerSide.text = makeText("not marked as changed");
    book.change();
    EXPECT_EQ(book.editIndex(), 1);
    EXPECT_EQ(book.editQuestion().answerSide.text->text(), std::string("not marked as changed"));
    EXPECT_EQ(bytesOf(files), before);
    EXPECT_FALSE(book.dirty());
}

TEST_F(QuestionEditTest, RemoveTakesOutBothSegmentsAndMovesTheRecordsAfter)
{
    addFull(3);
    const BookFiles pristine;
    // Distinct counts, so that the records can be seen moving with their questions.
    auto records = readIndex(files.index());
    // Question i gets the counts 10 + i and 20 + i, so question 2 can be recognized by 12 and 22
    // wherever its record ends up.
    for (std::uint32_t i = 0; i < records.size(); ++i) {
        records[i].rightCount = 10 + i;
        records[i].askedCount = 20 + i;
    }
    book.close();
    writeFile(files.index(), indexBytes(records));
    // Copied after the index was rewritten, so that the reference copy has the distinct counts
    // too.
    copyBook(files, pristine);

    // Removes the first, the middle and the last question in turn, each time from a restored book.
    for (std::int32_t removed = 0; removed < 3; ++removed) {
        SCOPED_TRACE(removed);
        copyBook(pristine, files);
        book.open(files.index());
        const DataBytes before = bytesOf(files);
        book.select(removed);
        book.remove();
        EXPECT_EQ(book.editIndex(), -1);
        EXPECT_EQ(book.count(), 2);
        // Follows the position after the removal, while `kept` is the old number. With question 1
        // removed, old 0 and 2 are expected at 0 and 1.
        std::int32_t index = 0;
        for (std::int32_t kept = 0; kept < 3; ++kept) {
            if (kept == removed) {
                continue;
            }
            EXPECT_EQ(read(index), describe(fullQuestion(std::to_string(kept))));
            EXPECT_EQ(book.records()[index].rightCount, 10u + kept);
            EXPECT_EQ(book.records()[index].askedCount, 20u + kept);
            ++index;
        }
        for (const DataFile file : kDataFiles) {
            const auto i = static_cast<std::size_t>(file);
            const std::uint32_t start = records[removed].questionOffset(file);
            // A question ends where the next one starts. The last has no next record in `records`,
            // which came from the index file without a sentinel, so the file length stands in.
            const std::uint32_t end = removed == 2 ? before[i].size() : records[removed + 1].questionOffset(file);
            // The file must shrink by exactly the two segments of the removed question.
            EXPECT_EQ(lengthsOf(files)[i], before[i].size() - (end - start));
            EXPECT_EQ(book.sentinel().questionOffset(file), lengthsOf(files)[i]);
        }
        book.close();
        EXPECT_EQ(readIndex(files.index()).size(), 2u);
    }
}

TEST_F(QuestionEditTest, RemovingTheLastQuestionNeedsNoTemporaryFile)
{
    addFull(2);
    // The start of the last question in the text file is also the length that file must have after
    // the cut.
    const std::uint32_t cut = book.records()[1].questionText;
    const std::string first = describe(fullQuestion("0"));
    // No temporary file can be made there, so only direct cuts can succeed.
    ScopedTmpDir missing(files.index() + ".no-such-directory");
    book.select(1);
    book.remove();
    EXPECT_EQ(lengthsOf(files)[0], cut);
    EXPECT_EQ(read(0), first);
}

// Takes away all questions from the given index on. Those at the end can be cut off in place, and
// an index beyond the end does nothing instead of failing.
TEST_F(QuestionEditTest, RemoveFromTakesBackAppendedQuestionsWithoutATemporaryFile)
{
    addFull(2);
    const Lengths before = lengthsOf(files);
    const std::string second = describe(fullQuestion("1"));
    book.add(fullQuestion("2"));
    book.add(fullQuestion("3"));
    ScopedTmpDir missing(files.index() + ".no-such-directory");
    book.removeFrom(2);
    EXPECT_EQ(book.count(), 2);
    EXPECT_EQ(lengthsOf(files), before);
    EXPECT_EQ(read(1), second);
    book.removeFrom(5); // nothing beyond the end
    EXPECT_EQ(book.count(), 2);
}

// The files must shrink to nothing, not to empty segments, and the index file becomes empty
// because it holds no record for the sentinel.
TEST_F(QuestionEditTest, RemovingTheOnlyQuestionLeavesAnEmptyBook)
{
    addFull(1);
    book.select(0);
    book.remove();
    EXPECT_EQ(book.count(), 0);
    EXPECT_EQ(lengthsOf(files), (Lengths{0, 0, 0, 0}));
    book.close();
    EXPECT_TRUE(readFile(files.index()).empty());
}

// Offsets decide which bytes a rewrite keeps, so contradictory ones must be refused while all data
// files are still intact.
TEST_F(QuestionEditTest, RecordsThatDoNotMatchTheDataFilesAreRefusedBeforeAnyRewrite)
{
    addFull(2);
    book.close();
    const auto good = readIndex(files.index());
    // `index` is the question to be edited, which need not be the one whose record is altered: a
    // wrong start of question 1 also gives question 0 a wrong end.
    struct Case {
        const char* what;
        std::int32_t index;
        std::function<void(std::vector<IndexRecord>&)> damage;
    };
    // The cases break the order that question start, answer start, next question start and file
    // end must keep, each in a different file or at a different place.
    const Case cases[] = {
        // Points at the first question's answer segment, which reads well.
        {"answer side before question side", 1, [](auto& r) { r[1].answerSupple = r[0].answerSupple; }},
        {"next question before the answer side", 0, [](auto& r) { r[1].questionImage = r[0].answerImage - 1; }},
        {"next question past the end of its file", 0, [](auto& r) { r[1].questionSound = 0x7FFFFFFF; }},
        // Reads as the first question's text, and a rewrite of it would overwrite the first question.
        {"question starts inside the question before", 1, [](auto& r) { r[1].questionText = r[0].questionText; }},
    };
    // Each refusal leaves a warning of the fault in the book's words, naming the book.
    const auto expectToldWhy = [&] {
        // Taking the notices also empties the log, so the second call sees only the warning of the
        // refused remove.
        const std::vector<Notice> notices = told.take();
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0].kind, Notice::Kind::Warning);
        EXPECT_TRUE(notices[0].text.starts_with(files.index() + ": ")) << notices[0].text;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Works on a copy, so the faults do not add up. Only the index is written again per case;
        // the data files can be reused because a refusal leaves them alone.
        auto records = good;
        c.damage(records);
        writeFile(files.index(), indexBytes(records));
        const DataBytes before = bytesOf(files);
        book.open(files.index());
        // Selecting reads only where the question's segments start, which is still sound.
        book.select(c.index).changeMask = 0xFF;
        EXPECT_EQ(bookErrorCode([&] { book.change(); }), Book::ChangeFailed);
        expectToldWhy();
        // Selected again so that the remove is refused for its records and not for lack of a
        // selection.
        book.select(c.index);
        EXPECT_EQ(bookErrorCode([&] { book.remove(); }), Book::RemoveFailed);
        expectToldWhy();
        EXPECT_EQ(bytesOf(files), before);
        book.close();
    }
}

// Damages one place per case and expects the code belonging to that data file, whichever way
// pictures are read. A failed read must not leave a half-filled question behind.
TEST_F(QuestionEditTest, DamagedSegmentsGiveTheReadCodeOfTheirFileAndKeepTheQuestion)
{
    addFull(1);
    book.close();
    const IndexRecord record = readIndex(files.index())[0];
    const BookFiles pristine;
    copyBook(files, pristine);

    struct Case {
        const char* what;
        DataFile file;
        // Gets both the bytes of the one data file and the records, because some cases alter an
        // offset instead of the contents.
        std::function<void(Bytes&, std::vector<IndexRecord>&)> damage;
        Book::Code code;
    };
    // Writes a word with its lowest byte first, the order the files use: 1000, or 0x3E8, becomes
    // E8 03 00 00.
    auto setWord = [](Bytes& bytes, std::size_t offset, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
        }
    };
    const Case cases[] = {
        {"text length one past the end", DataFile::Texts,
         [&](Bytes& b, auto&) {
             // Behind the length word there are size - offset - 4 bytes; taking off 3 instead
             // claims exactly one byte more than the file has.
             setWord(b, record.answerText, static_cast<std::uint32_t>(b.size() - record.answerText - 3));
         },
         Book::TextsInvalid},
        {"huge text length", DataFile::Texts, [&](Bytes& b, auto&) { setWord(b, record.questionText, 0xFFFFFFF0); },
         Book::TextsInvalid},
        {"text file cut inside a length word", DataFile::Texts,
         [&](Bytes& b, auto&) { b.resize(record.answerText + 2); }, Book::TextsInvalid},
        {"text offset past the end", DataFile::Texts, [&](Bytes&, auto& r) { r[0].answerText = 1000000; },
         Book::TextsInvalid},
        {"image length past the end", DataFile::Images,
         [&](Bytes& b, auto&) { setWord(b, record.answerImage, 0x7FFFFFFF); }, Book::ImagesInvalid},
        {"image format word 9", DataFile::Images, [&](Bytes& b, auto&) { setWord(b, record.questionImage + 4, 9); },
         Book::ImagesInvalid},
        {"image file cut inside the format word", DataFile::Images,
         [&](Bytes& b, auto&) { b.resize(record.answerImage + 6); }, Book::ImagesInvalid},
        {"image that does not start as a JPEG", DataFile::Images,
         [&](Bytes& b, auto&) { b[record.answerImage + 8] = 0; }, Book::ImagesInvalid},
        {"sound length past the end", DataFile::Sounds,
         [&](Bytes& b, auto&) { setWord(b, record.questionSound, 0x10000000); }, Book::SoundsInvalid},
        {"sound that is not RIFF", DataFile::Sounds, [&](Bytes& b, auto&) { b[record.answerSound + 8] = 'X'; },
         Book::SoundsInvalid},
        {"URL length past the end", DataFile::Supple, [&](Bytes& b, auto&) { setWord(b, record.answerSupple, 1000); },
         Book::SuppleInvalid},
        {"URL of 256 bytes without its terminator", DataFile::Supple,
         [&](Bytes& b, auto&) {
             // Replaces the last segment by two words and 256 bytes of 'x' without a zero byte.
             // The length 4 + 256 counts the second word as well, so it ends exactly at the file
             // end and only the terminator is at fault.
             b.resize(record.answerSupple);
             b.resize(b.size() + 8 + 256, 'x');
             setWord(b, record.answerSupple, 4 + 256);
             setWord(b, record.answerSupple + 4, 1);
         },
         Book::SuppleInvalid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Brings back the index and all data files, as the case before damaged one of them.
        copyBook(pristine, files);
        Bytes data = readFile(files.data(c.file));
        auto records = readIndex(files.index());
        c.damage(data, records);
        writeFile(files.data(c.file), data);
        writeFile(files.index(), indexBytes(records));

        book.open(files.index());
        // Filled beforehand, so that a read that fails after storing some of its results would be
        // noticed.
        Question question = textQuestion("old", "contents");
        EXPECT_EQ(bookErrorCode([&] { book.readQuestion(0, question); }), c.code);
        EXPECT_EQ(bookErrorCode([&] { book.readQuestion(0, question, Book::Pictures::Stored); }), c.code);
        EXPECT_EQ(bookErrorCode([&] { book.readQuestion(0, question, Book::Pictures::Measured); }), c.code);
        EXPECT_EQ(describe(question), "old | - | - | - || contents | - | - | -");
        // A failed select leaves no selection and an empty question to edit, not the parts that
        // could be read.
        EXPECT_EQ(bookErrorCode([&] { book.select(0); }), c.code);
        EXPECT_EQ(book.editIndex(), -1);
        EXPECT_EQ(describe(book.editQuestion()), "- | - | - | - || - | - | - | -");
        book.close();
    }
}

// Pictures read as stored have the size of the decoded ones and are the JPEG of their segment, untouched.
TEST_F(QuestionEditTest, PicturesReadAsStoredAreTheirSegmentsJpeg)
{
    addFull(2);
    const IndexRecord record = book.records()[1];
    Question decoded;
    book.readQuestion(1, decoded);
    Question stored;
    book.readQuestion(1, stored, Book::Pictures::Stored);
    EXPECT_EQ(describe(stored), describe(decoded));

    const Bytes images = readFile(files.data(DataFile::Images));
    for (const auto& [offset, side] :
         {std::pair{record.questionImage, &stored.questionSide}, std::pair{record.answerImage, &stored.answerSide}}) {
        // An ASSERT, because the stored bytes are only worth comparing if the picture was kept
        // undecoded.
        ASSERT_TRUE(side->image->isStoredOnly());
        // Skips the length and format words, so that the range begins at the JPEG itself.
        const std::size_t begin = offset + 8;
        EXPECT_EQ(side->image->storedBytes(),
                  Bytes(images.begin() + begin, images.begin() + begin + wordAt(images, offset)));
    }
    EXPECT_FALSE(decoded.questionSide.image->isStoredOnly());

    // A question selected that way and changed writes its pictures back as they were.
    book.select(1, Book::Pictures::Stored).changeMask = EditQuestion::QuestionImage;
    // Writing the picture without decoding it keeps its bytes identical; encoding it anew could
    // alter them.
    book.change();
    Question again;
    book.readQuestion(1, again, Book::Pictures::Stored);
    EXPECT_EQ(again.questionSide.image->storedBytes(), stored.questionSide.image->storedBytes());
}

// A measured picture is read from the start of its JPEG, and from all of it when its headers run on past
// that start; it tells its size and refuses to be written.
TEST_F(QuestionEditTest, PicturesReadAsMeasuredTellTheirSizeFromTheirHeaders)
{
    MemoryWriter jpeg;
    jpeg.Open(1024);
    makeImage(37, 21)->Save(Image::kFormatJpeg, jpeg);
    Bytes bytes(jpeg.GetBuffer(), jpeg.GetBuffer() + jpeg.GetSize());
    // An application segment of 6,000 bytes right after the start-of-image marker.
    Bytes application = {0xFF, 0xEF, 6000 >> 8, 6000 & 0xFF};
    application.resize(2 + 6000, 'a');
    bytes.insert(bytes.begin() + 2, application.begin(), application.end());
    MemoryReader reader(bytes);
    Question longHeaders = textQuestion("long headers", "a");
    longHeaders.questionSide.image = std::make_unique<Image>();
    // Loaded as stored, so that the long segment stays in the bytes handed to the book.
    longHeaders.questionSide.image->LoadStored(Image::kFormatJpeg, reader);
    book.add(fullQuestion("plain"));
    book.add(longHeaders);
    reopen();

    // Question 0 has a picture with ordinary headers, question 1 the one whose size comes only
    // after the 6,000 inserted bytes.
    for (const std::int32_t index : {0, 1}) {
        SCOPED_TRACE(index);
        Question decoded;
        book.readQuestion(index, decoded);
        Question measured;
        book.readQuestion(index, measured, Book::Pictures::Measured);
        EXPECT_EQ(describe(measured), describe(decoded));
        MemoryWriter out;
        out.Open(16);
        // Caught by hand instead of with EXPECT_THROW, since the kind of the error has to be
        // checked too.
        try {
            measured.questionSide.image->Save(Image::kFormatJpeg, out);
            ADD_FAILURE() << "a measured picture was written";
        } catch (const Image::Error& error) {
            EXPECT_EQ(error.kind(), Image::Unsupported);
        }
    }
}
