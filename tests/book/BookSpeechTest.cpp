/*
 * Checks how speech is added as sound to the sides of a five-question book made afresh for each
 * test. SetUp writes the book through EditBook; the tests run BookSpeech::speak, then read the
 * sides back and compare their sound with what the same speaker gives for the text. files() takes
 * the bytes of the index and data files, so that a failed run can be shown to have changed
 * nothing.
 */
#include "book/BookSpeech.h"
#include "BookFiles.h"
#include "book/EditBook.h"
#include "storage/NoticeLog.h"
#include "support/Contents.h"
#include "support/TempDir.h"
#include "support/ToneSpeech.h"

#include <gtest/gtest.h>

namespace sumire {
namespace {

using test::Bytes;
using Sides = BookSpeech::Sides;
using Side = Question::Side;

// Question side, then answer side. "!!!" has nothing to read aloud, so that side stays without
// sound.
constexpr const char* kTexts[][2] = {
    {"apple", "ringo"}, {"cat", "neko"}, {"!!!", "dog"}, {"sun", "taiyo"}, {"moon", "tsuki"},
};
constexpr std::int32_t kRecorded = 3; // its answer side has a recording of its own

// A book of five questions written by the editor, a picture on the first and a recording on one side.
class BookSpeechTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_book.open(m_path);
        for (std::int32_t i = 0; i < 5; ++i) {
            Question question;
            question.questionSide.text = test::makeText(kTexts[i][0]);
            question.answerSide.text = test::makeText(kTexts[i][1]);
            if (i == 0) {
                question.questionSide.image = test::makeImage(8, 8);
            }
            if (i == kRecorded) {
                question.answerSide.sound = test::makeSound(400);
            }
            m_book.add(question);
        }
    }

    std::vector<Bytes> files() const
    {
        // The index comes first, then the data files in a fixed order, because the test of failing
        // file calls writes them back by position. Dropping three characters turns TANGO.IDX into
        // "TANGO.", to which each extension is added.
        std::vector<Bytes> bytes{test::readFile(m_path)};
        for (const char* extension : {"Q_A", "FIG", "SND", "ETC"}) {
            bytes.push_back(test::readFile(m_path.substr(0, m_path.size() - 3) + extension));
        }
        return bytes;
    }

    Bytes soundOf(std::int32_t index, Side side)
    {
        Question question;
        m_book.readQuestion(index, question);
        const QuestionSide& content = question.side(side);
        return content.hasSound() ? Bytes(content.sound->buffer(), content.sound->buffer() + content.sound->size())
                                  : Bytes{};
    }

    Bytes spoken(const char* text) const
    {
        const Sound sound = m_speaker.speak(text);
        return Bytes(sound.buffer(), sound.buffer() + sound.size());
    }

    std::size_t speak(Sides sides, bool all)
    {
        return BookSpeech::speak(m_book, m_speaker, sides, all, m_told, [](std::size_t) {});
    }

    test::BookFiles m_files;
    const std::string m_path = m_files.index();
    EditBook m_book{NoticeSink::unheard()};
    NoticeLog m_told;
    // Declared before m_speaker, so that the tone voices are in place for as long as the speaker
    // exists.
    test::ToneSpeech m_voices;
    const Speaker m_speaker{Speaker::kNormalSpeed, std::nullopt};
};

TEST_F(BookSpeechTest, EverySideWithATextAndNoRecordingGetsItsSpeech)
{
    const Bytes recorded = soundOf(kRecorded, Side::Answer);
    // Ten sides, less the one with a recording and the one with nothing to read, make 8.
    EXPECT_EQ(speak(Sides::Both, false), 8u);
    EXPECT_EQ(m_told.take(), (std::vector<Notice>{
                                 {Notice::Kind::Caution, "1 面は読み上げる文字がないため、音声を付けませんでした。"}}));
    for (std::int32_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(soundOf(i, Side::Question), i == 2 ? Bytes{} : spoken(kTexts[i][0]));
        EXPECT_EQ(soundOf(i, Side::Answer), i == kRecorded ? recorded : spoken(kTexts[i][1]));
        Question question;
        m_book.readQuestion(i, question);
        EXPECT_STREQ(question.answerSide.text->text(), kTexts[i][1]);
        EXPECT_EQ(question.questionSide.hasImage(), i == 0);
    }
}

TEST_F(BookSpeechTest, OneSideOrEveryRecordingToo)
{
    // With `all` set, the recording on question 3 is replaced too. The run after it speaks the
    // question sides: five, less "!!!", make 4.
    speak(Sides::Answer, true);
    for (std::int32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(soundOf(i, Side::Question), Bytes{});
        EXPECT_EQ(soundOf(i, Side::Answer), spoken(kTexts[i][1]));
    }
    EXPECT_EQ(speak(Sides::Question, false), 4u);
    EXPECT_EQ(soundOf(4, Side::Question), spoken(kTexts[4][0]));
}

TEST_F(BookSpeechTest, VoicesThatFailHalfWayLeaveTheBookAsItWas)
{
    const std::vector<Bytes> before = files();
    m_voices.refuseText(5);
    EXPECT_THROW(speak(Sides::Both, false), Speaker::Error);
    EXPECT_EQ(files(), before);
    EXPECT_EQ(soundOf(4, Side::Answer), Bytes{});
}

TEST_F(BookSpeechTest, MoreSpeechThanOneRunHoldsIsRefusedBeforeTheBookIsTouched)
{
    const std::vector<Bytes> before = files();
    // Room for three times the speech of "apple" is too little for the eight sides due.
    const std::size_t oneWord = Speaker(Speaker::kNormalSpeed, std::nullopt).speak("apple").size();
    try {
        BookSpeech::speak(
            m_book, m_speaker, Sides::Both, false, m_told, [](std::size_t) {}, 3 * oneWord);
        ADD_FAILURE();
    } catch (const BookSpeech::Error& error) {
        EXPECT_EQ(error.kind(), BookSpeech::TooMuchSpeech);
    }
    EXPECT_EQ(files(), before);
}

// Each file call of the change fails in turn: the book's files are then as before, or the whole change is in.
TEST_F(BookSpeechTest, AFileThatFailsAnywhereLeavesTheBookAsItWasOrAllDone)
{
    const std::vector<Bytes> before = files();
    m_book.close();
    for (std::uint64_t n = 1;; ++n) {
        SCOPED_TRACE(n);
        test::writeFile(m_path, before[0]);
        const char* extensions[] = {"Q_A", "FIG", "SND", "ETC"};
        for (std::size_t k = 0; k < 4; ++k) {
            test::writeFile(m_path.substr(0, m_path.size() - 3) + extensions[k], before[k + 1]);
        }
        m_book.open(m_path);
        // Set once the files are restored and the book is open, so that the fault falls in speak
        // and not in the preparation.
        FileFaults::failCall(n);
        bool failed = false;
        try {
            speak(Sides::Both, false);
        } catch (const Book::Error&) {
            failed = true;
        }
        // Asked before reset. Fewer calls than n mean that the fault never came: each call of the
        // change has had its turn, and the loop ends after checking that this run succeeded.
        const bool hit = FileFaults::calls() >= n;
        FileFaults::reset();
        // Closed with the faults off, and before the files are compared or written again.
        m_book.close();
        if (!hit) {
            EXPECT_FALSE(failed);
            break;
        }
        if (failed) {
            EXPECT_EQ(files(), before);
        }
        // Ends the test if the calls never run out, where the loop would otherwise go on for ever.
        ASSERT_LT(n, 200u);
    }
}

} // namespace
} // namespace sumire
