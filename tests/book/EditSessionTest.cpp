/*
 * Drives an edit session as an editor would: it marks edits, loads and removes contents, saves,
 * deletes, and checks the state the session reports after each step. A save adds a question while
 * composing and changes the opened one after openStored; either way the session returns to
 * composing. The results are read from disk by a separate book, which needs the session closed
 * first. The last tests damage a file or make a file call fail, to show which failures the session
 * survives and which end it until the book is opened again.
 */
#include "BookFiles.h"
#include "QuestionFixtures.h"

#include "book/EditSession.h"
#include "platform/posix/File.h"
#include "storage/FileWriter.h"
#include "support/Wav.h"

#include <gtest/gtest.h>

using namespace sumire;
using namespace sumire::test;

namespace {

using Side = Question::Side;
using Mode = EditSession::Mode;
using Pending = EditSession::Pending;

// A session on a book of `count` stored questions "q0"/"a0", "q1"/"a1"...
class EditSessionTest : public testing::Test {
protected:
    // Fills the book through an EditBook in an inner scope, because the session could not open the
    // files while that book still held them. A count of 0 opens the session on an empty book.
    void openBook(int count)
    {
        {
            EditBook edit{NoticeSink::unheard()};
            edit.open(files.index());
            for (int i = 0; i < count; ++i) {
                edit.add(textQuestion("q" + std::to_string(i), "a" + std::to_string(i)));
            }
        }
        session.open(files.index());
    }
    // The book's question `index`, as stored; the session lets the book go for that.
    std::string stored(std::int32_t index)
    {
        // The session stays closed afterwards, so a test calls this once it has finished with the
        // session.
        session.close();
        EditBook reader{NoticeSink::unheard()};
        reader.openForReading(files.index());
        return describe(reader.select(index));
    }
    // The size of 8 by 6 comes back as "8x6" in the description of a stored question. The writer
    // is closed before the path is returned, so the session reads a finished file.
    std::string pictureFile()
    {
        const std::string path = dir.file("p.bmp");
        FileWriter writer;
        writer.Open(path);
        makeImage(8, 6)->Save(Image::kFormatBmp, writer);
        writer.Close();
        return path;
    }
    std::string soundFile()
    {
        const std::string path = dir.file("s.wav");
        writeFile(path, makeWav(WavFormat{}, 40));
        return path;
    }

    TempDir dir;
    BookFiles files;
    // Declared last and therefore destroyed first, while the book's files and the temporary
    // directory still exist.
    EditSession session{NoticeSink::unheard()};
};

} // namespace

TEST_F(EditSessionTest, SavingNeedsAnEditAndBothTexts)
{
    openBook(0);
    struct Step {
        Side side;
        bool empty;
        Pending pending;
    };
    // The steps build on each other: a question text alone cannot be saved, adding the answer
    // makes it savable, and emptying the answer takes that back. The flag says whether the field
    // is now empty.
    const Step steps[] = {
        {Side::Question, false, Pending::Unsavable},
        {Side::Answer, false, Pending::Savable},
        {Side::Answer, true, Pending::Unsavable},
        {Side::Answer, false, Pending::Savable},
    };
    EXPECT_EQ(session.pending(), Pending::Nothing);
    for (const Step& step : steps) {
        session.editText(step.side, step.empty);
        EXPECT_EQ(session.pending(), step.pending);
        EXPECT_EQ(session.canSave(), step.pending == Pending::Savable);
    }
    // Discarding also forgets that both texts were there; otherwise the URL edit that follows
    // would count as savable.
    session.discard();
    EXPECT_EQ(session.pending(), Pending::Nothing);
    session.editUrl(); // a URL alone is an edit, but no question
    EXPECT_EQ(session.pending(), Pending::Unsavable);
}

TEST_F(EditSessionTest, AComposedQuestionIsAddedWithWhatWasTypedAndLoaded)
{
    openBook(1);
    session.loadImage(Side::Question, pictureFile());
    session.loadSound(Side::Answer, soundFile());
    EXPECT_TRUE(session.edited());
    // No editText call comes before this: save takes the texts from its arguments, while the
    // picture and the sound are already in the session.
    session.save({EditSession::Typed{"犬", "http://q.example/"}, EditSession::Typed{"dog", ""}});

    EXPECT_EQ(session.book().count(), 2);
    // The fields start again empty.
    EXPECT_EQ(session.mode(), Mode::Composing);
    EXPECT_EQ(session.pending(), Pending::Nothing);
    EXPECT_FALSE(session.question().questionSide.image);

    // A side reads as text, picture, sound and URL, with "-" for what is absent and "||" between
    // the sides. The sound's own wording is not fixed here, so the start and the end are checked,
    // and an end of "| - | -" would mean that the sound was lost.
    const std::string added = stored(1);
    EXPECT_TRUE(added.starts_with("犬 | 8x6 | - | http://q.example/ || dog | - | ")) << added;
    EXPECT_TRUE(added.ends_with(" | -")) << added;
    EXPECT_FALSE(added.ends_with("| - | -")) << added; // the sound is there
}

TEST_F(EditSessionTest, AStoredQuestionChangesOnlyWhatWasEdited)
{
    openBook(2);
    ASSERT_TRUE(session.openStored(1));
    EXPECT_EQ(session.mode(), Mode::Changing);
    EXPECT_EQ(session.changingIndex(), 1);
    EXPECT_EQ(session.pending(), Pending::Nothing);
    session.editUrl(); // its texts came with it, so an edit of the URL alone can be saved
    EXPECT_EQ(session.pending(), Pending::Savable);

    // Saves into question 1 instead of adding, so the count stays at 2. Afterwards the session no
    // longer points at a stored question.
    session.save({EditSession::Typed{"q1", "http://q.example/"}, EditSession::Typed{"a1", ""}});
    EXPECT_EQ(session.book().count(), 2);
    EXPECT_EQ(session.mode(), Mode::Composing);
    EXPECT_EQ(session.changingIndex(), -1);
    EXPECT_EQ(stored(1), "q1 | - | - | http://q.example/ || a1 | - | - | -");
}

TEST_F(EditSessionTest, ContentsComeAndGoWithTheirChangeBits)
{
    openBook(1);
    ASSERT_TRUE(session.openStored(0));
    EXPECT_FALSE(session.removeContent(Side::Answer, DataFile::Images)); // nothing to take off
    EXPECT_FALSE(session.edited());

    // A file that cannot be read changes nothing.
    EXPECT_ANY_THROW(session.loadImage(Side::Answer, dir.file("none.bmp")));
    EXPECT_FALSE(session.edited());
    // The mask is checked as well as the flag, since a bit set before the file was read would mark
    // a change that never took place.
    EXPECT_EQ(session.question().changeMask, 0);

    session.loadImage(Side::Answer, pictureFile());
    EXPECT_EQ(session.question().changeMask, EditQuestion::AnswerImage);
    // Taking the picture off keeps its change bit, as the mask two lines further on shows,
    // although the question has no picture again, just as it was stored.
    EXPECT_TRUE(session.removeContent(Side::Answer, DataFile::Images));
    EXPECT_FALSE(session.question().answerSide.image);
    session.loadSound(Side::Question, soundFile());
    EXPECT_EQ(session.question().changeMask, EditQuestion::AnswerImage | EditQuestion::QuestionSound);
    EXPECT_THROW(session.playSound(Side::Question), Sound::Error); // there, but no player is installed
    EXPECT_FALSE(session.playSound(Side::Answer));
}

// A question whose contents cannot be read is not opened, but can still be deleted; a stored question is
// deleted by its number even after saving its changes has let it go.
TEST_F(EditSessionTest, DeletingTakesTheQuestionOpenedOrOneThatCannotBeRead)
{
    openBook(3);
    ASSERT_TRUE(session.openStored(2));
    session.editText(Side::Question, false);
    session.save({EditSession::Typed{"changed", ""}, EditSession::Typed{"a2", ""}});
    // The save has put the session back to composing, so the number passed in names the question
    // to delete.
    session.remove(2);
    EXPECT_EQ(session.book().count(), 2);

    ASSERT_TRUE(session.openStored(1));
    session.loadImage(Side::Question, pictureFile());
    session.save({EditSession::Typed{"q1", ""}, EditSession::Typed{"a1", ""}});
    // Closes the book so that its data file can be altered from outside.
    session.close();
    // The picture's format word names no format: its segment is whole, its contents unreadable.
    Bytes images = readFile(files.data(DataFile::Images));
    // The record's offset is where question 1's picture segment starts, and the format word lies 4
    // bytes into it.
    images[readIndex(files.index())[1].questionImage + 4] = 9;
    writeFile(files.data(DataFile::Images), images);
    // The open still succeeds: the bad picture is noticed when the question is read, where
    // openStored returns false and leaves the session composing.
    session.open(files.index());
    EXPECT_FALSE(session.openStored(1));
    EXPECT_EQ(session.mode(), Mode::Composing);
    session.remove(1);
    EXPECT_EQ(session.book().count(), 1);
    EXPECT_EQ(stored(0), "q0 | - | - | - || a0 | - | - | -");
}

TEST_F(EditSessionTest, AFailedChangeOrDeletionEndsTheSessionUntilTheBookOpensAgain)
{
    openBook(2);
    session.save({EditSession::Typed{"new", ""}, EditSession::Typed{"question", ""}});
    // Set after the successful save, so that the fault strikes the add that comes next.
    FileFaults::failCall(1);
    EXPECT_EQ(bookErrorCode([&] {
                  session.save({EditSession::Typed{"x", ""}, EditSession::Typed{"y", ""}});
              }),
              Book::AddFailed);
    FileFaults::reset();
    EXPECT_FALSE(session.ended()); // a failed add undoes itself

    // Tries a change first, then a deletion. The second pass opens question 0 again, so it also
    // relies on the reopened book still having that question.
    for (const bool deleting : {false, true}) {
        ASSERT_TRUE(session.openStored(0));
        // Armed after the question is opened, so that the failing call belongs to the save or the
        // deletion and not to the reading before it.
        FileFaults::failCall(1);
        const auto code = bookErrorCode([&] {
            if (deleting) {
                session.remove(0);
            } else {
                session.save({EditSession::Typed{"changed", ""}, EditSession::Typed{"a0", ""}});
            }
        });
        FileFaults::reset();
        EXPECT_EQ(code, deleting ? Book::RemoveFailed : Book::ChangeFailed);
        EXPECT_TRUE(session.ended());
        // Opening the book again is what clears the ended state.
        session.open(files.index());
        EXPECT_FALSE(session.ended());
    }
}
