/*
 * Fills small decks, writes each to a temporary file, imports it and checks what lands on disk:
 * the books, their index records, the learning record and the warnings told. Tests of the fixture
 * go through `importDeck`, which writes the deck and runs the import with the fixture's
 * `listener`, and then read the books back through `questionsOf` or an `EditBook` of their own.
 * The listener carries state both ways: a test sets `cancelAfter` before the import, and reads the
 * warnings and progress after it. The split test stands outside the fixture, with its own
 * directory, library and listener.
 */
#include "interop/AnkiImport.h"

#include "book/EditBook.h"
#include "content/Cp932.h"
#include "content/Text.h"
#include "import/LineBreaks.h"
#include "interop/DeckError.h"
#include "learning/LearningRecord.h"
#include "learning/LocalDay.h"
#include "learning/QuestionDigest.h"
#include "learning/RecordMatcher.h"
#include "library/ProgramFolder.h"
#include "storage/FileWriter.h"
#include "support/AnkiDeck.h"
#include "support/Contents.h"
#include "support/IndexFile.h"
#include "support/QuietListener.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <webp/encode.h>

#include <filesystem>

namespace sumire {
namespace {

using test::AnkiDeck;
using test::TempDir;
using Layout = AnkiDeck::Layout;

// Records the progress and what the import told, and cancels after a number of reports, when told to.
class RecordingListener : public test::QuietListener {
public:
    bool progress(std::size_t done, std::size_t total) override
    {
        // The report is counted before the limit is compared, so with `cancelAfter` at 2 the first
        // two reports answer true and the third answers false, which asks the import to stop. A
        // negative limit never cancels.
        ++reports;
        last = done;
        // `this->` is needed because the parameter hides the field of the same name.
        this->total = total;
        return cancelAfter < 0 || reports <= cancelAfter;
    }
    void tell(const Notice& notice) override
    {
        // A notice of another kind fails the test that is running, though its text is still kept.
        EXPECT_EQ(notice.kind, Notice::Kind::Caution);
        warnings.push_back(notice.text);
    }

    int reports = 0;
    int cancelAfter = -1;
    std::uint64_t last = 0;
    std::uint64_t total = 0;
};

// A PNG of `width` x `height`, as a deck carries one.
std::string pngBytes(std::int32_t width, std::int32_t height)
{
    // The image is saved through a `FileWriter`, which works on a file, so the bytes take a detour
    // over a directory that is gone when the function returns. The writer is closed before the
    // file is read back, so that nothing is still held in it.
    TempDir dir;
    FileWriter writer;
    writer.Open(dir.file("p.png"));
    test::makeImage(width, height)->Save(Image::kFormatPng, writer);
    writer.Close();
    return test::readText(dir.file("p.png"));
}

// A WebP of `width` x `height` in one grey, half transparent.
std::string webpBytes(int width, int height)
{
    // Four bytes a pixel, each 128, give both the grey and the half transparency.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height * 4), 128);
    std::uint8_t* out = nullptr;
    // The stride is `width * 4` because the rows follow each other without padding. The encoder
    // allocates `out`, so the bytes are copied into a string before `WebPFree` releases them.
    const std::size_t size = WebPEncodeLosslessRGBA(pixels.data(), width, height, width * 4, &out);
    std::string bytes(reinterpret_cast<const char*>(out), size);
    WebPFree(out);
    return bytes;
}

// A library with its data directory and one group, and a deck file beside it.
class AnkiImportTest : public ::testing::TestWithParam<Layout> {
protected:
    AnkiImportTest() : library(dir.file("DATA")), deckPath(dir.file("deck.apkg"))
    {
        std::filesystem::create_directories(dir.file("DATA/取り込み"));
    }

    // Ends in a slash, so that tests can append a book's relative path directly.
    std::string group() const { return library.dataDirectory() + "取り込み/"; }

    // Writes the deck over the one file of the fixture and clears the warnings, so that they
    // belong to this run alone. The listener's `reports`, `last` and `total` are not reset, so a
    // second import in one test would go on counting towards `cancelAfter`.
    AnkiImport::Result importDeck(const AnkiDeck& deck, const UnpackLimits& limits = {})
    {
        deck.write(deckPath);
        listener.warnings.clear();
        return AnkiImport(library, limits).run(deckPath, group(), listener);
    }

    // The question and answer texts of a book, in UTF-8 with LF line breaks.
    static std::vector<std::pair<std::string, std::string>> questionsOf(const std::string& path)
    {
        EditBook book{NoticeSink::unheard()};
        book.openForReading(path);
        std::vector<std::pair<std::string, std::string>> texts;
        for (std::int32_t i = 0; i < book.count(); ++i) {
            Question question;
            book.readTexts(i, question);
            const auto side = [](const QuestionSide& s) {
                // A side without text gives an empty string here, so the pairs can't tell a
                // missing text from an empty one. Tests that care check `text` against null
                // themselves.
                return s.text ? LineBreaks::toLf(Cp932::toUtf8(s.text->text())) : std::string();
            };
            texts.push_back({side(question.questionSide), side(question.answerSide)});
        }
        return texts;
    }

    // Lists directories as well as files, relative to `root`. A directory iterator promises no
    // order, so the list is sorted to be comparable with a fixed one.
    std::vector<std::string> relativeFiles(const std::string& root) const
    {
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            files.push_back(std::filesystem::relative(entry.path(), root).string());
        }
        std::sort(files.begin(), files.end());
        return files;
    }

    // Must stay the first member: `library` and `deckPath` are initialised from it, and members
    // are built in the order of declaration. It is also destroyed last, after the library that
    // points into it.
    TempDir dir;
    Library library;
    std::string deckPath;
    RecordingListener listener;
};

// Runs each `TEST_P` below once for each deck layout; the test takes the layout from `GetParam()`.
INSTANTIATE_TEST_SUITE_P(BothLayouts, AnkiImportTest, ::testing::Values(Layout::Legacy, Layout::Latest));

// Four notes make six questions: one for each basic note, two for the reversed note with its two
// templates, and two for the cloze note with its numbers c1 and c2.
TEST_P(AnkiImportTest, BasicReversedAndClozeNotesBecomeQuestions)
{
    AnkiDeck deck(GetParam());
    const auto basic =
        deck.addNoteType("Basic", false, {"Front", "Back"}, {{"{{Front}}", "{{FrontSide}}<hr id=answer>{{Back}}"}});
    const auto reversed = deck.addNoteType(
        "Basic (and reversed card)", false, {"Front", "Back"},
        {{"{{Front}}", "{{FrontSide}}<hr id=answer>{{Back}}"}, {"{{Back}}", "{{FrontSide}}<hr id=answer>{{Front}}"}});
    const auto cloze =
        deck.addNoteType("Cloze", true, {"Text", "Extra"}, {{"{{cloze:Text}}", "{{cloze:Text}}<br>{{Extra}}"}});
    // The last name of the deck's path becomes the book's file name and the one before it a folder
    // in the group.
    const auto words = deck.addDeck({"日本語", "コア2000"});
    deck.addNote(basic, words, {"犬", "いぬ<br>dog"});
    deck.addNote(reversed, words, {"猫", "ねこ"});
    // Only c2 carries a hint, so the card that asks c1 shows `[...]` and the card that asks c2
    // shows `[国]`.
    deck.addNote(cloze, words, {"{{c1::東京}}は{{c2::日本::国}}の首都", "地理"});
    deck.addNote(basic, words, {"<ruby>日本<rt>にほん</rt></ruby>", "[sound:nihon.mp3]Japan"});

    const AnkiImport::Result result = importDeck(deck);

    ASSERT_EQ(result.books.size(), 1u);
    EXPECT_EQ(result.books[0].path, group() + "日本語/コア2000.IDX");
    EXPECT_EQ(result.books[0].questions, 6);
    // The answers don't repeat the question although their templates start with `{{FrontSide}}`,
    // and the rule after it leaves no blank line. The sound tag is gone from the last answer and
    // turns up as a warning instead.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"犬", "いぬ\ndog"},
        {"猫", "ねこ"},
        {"ねこ", "猫"},
        {"[...]は日本の首都", "東京は日本の首都\n地理"},
        {"東京は[国]の首都", "東京は日本の首都\n地理"},
        {"日本[にほん]", "Japan"},
    };
    EXPECT_EQ(questionsOf(result.books[0].path), expected);
    EXPECT_EQ(listener.warnings,
              std::vector<std::string>{"音声「nihon.mp3」は、デッキの中にないため取り込んでいません。"});
    // Progress counts cards, not notes: four notes end at 6 of 6.
    EXPECT_EQ(listener.last, 6u);
    EXPECT_EQ(listener.total, 6u);
    // Nothing is left of the work beside the books.
    EXPECT_EQ(relativeFiles(library.dataDirectory()),
              (std::vector<std::string>{"取り込み", "取り込み/日本語", "取り込み/日本語/コア2000.ETC",
                                        "取り込み/日本語/コア2000.FIG", "取り込み/日本語/コア2000.IDX",
                                        "取り込み/日本語/コア2000.Q_A", "取り込み/日本語/コア2000.SND"}));
}

// Covers how a deck's name becomes a path: a name already taken gets a number, a folder already
// there is used as it is, and a slash inside a name becomes a full-width one instead of starting
// another folder.
TEST_P(AnkiImportTest, DecksBecomeBooksWhoseNamesAreNeverMergedInto)
{
    AnkiDeck deck(GetParam());
    const auto basic = deck.addNoteType("Basic", false, {"Front", "Back"}, {{"{{Front}}", "{{Back}}"}});
    // Gets no note, and the two books expected below show that such a deck yields none.
    deck.addDeck({"Default"});
    const auto verbs = deck.addDeck({"動詞"});
    const auto nouns = deck.addDeck({"品詞", "名/詞"});
    deck.addNote(basic, verbs, {"食べる", "eat"});
    deck.addNote(basic, nouns, {"本", "book"});
    std::filesystem::create_directories(dir.file("DATA/取り込み/品詞"));
    // The suffix is in lower case while the import writes `.IDX`, so the clash is found only if
    // case is ignored. The new book then becomes `動詞 (2).IDX`.
    test::writeFile(dir.file("DATA/取り込み/動詞.idx"), std::string());

    const AnkiImport::Result result = importDeck(deck);

    ASSERT_EQ(result.books.size(), 2u);
    EXPECT_EQ(result.books[0].path, group() + "動詞 (2).IDX");
    EXPECT_EQ(result.books[1].path, group() + "品詞/名／詞.IDX");
    EXPECT_EQ(questionsOf(result.books[1].path), (std::vector<std::pair<std::string, std::string>>{{"本", "book"}}));
}

// All 26 notes need a replacement, but only the first 20 are named one by one. The 21st warning
// sums up the other 6.
TEST_P(AnkiImportTest, CharactersCp932CannotHoldAreChangedAndNamed)
{
    AnkiDeck deck(GetParam());
    const auto basic = deck.addNoteType("Basic", false, {"Front", "Back"}, {{"{{Front}}", "{{Back}}"}});
    const auto french = deck.addDeck({"French"});
    deck.addNote(basic, french, {"café", "コーヒー 😀"});
    for (int i = 0; i < 25; ++i) {
        deck.addNote(basic, french, {"élan " + std::to_string(i), "勢い"});
    }

    const AnkiImport::Result result = importDeck(deck);

    ASSERT_EQ(result.books.size(), 1u);
    EXPECT_EQ(questionsOf(result.books[0].path)[0], (std::pair<std::string, std::string>{"cafe", "コーヒー 〓"}));
    ASSERT_EQ(listener.warnings.size(), 21u);
    // One warning holds both changes of the note, and it names the note by its text before the
    // replacement.
    EXPECT_EQ(listener.warnings[0],
              "デッキ「French」のノート「café」: 「é」(U+00E9) を「e」に、「😀」(U+1F600) を「〓」に"
              "置き換えました (cp932 で表せない文字です)。");
    EXPECT_EQ(listener.warnings[20], "ほか 6 枚のカードでも、cp932 で表せない文字を置き換えました。");
}

// A front of `<br>` alone has no text once the markup is gone, so the card is dropped even though
// its answer has some. The warning gives a count and doesn't name the card.
TEST_P(AnkiImportTest, CardsWithoutQuestionOrTemplateAreLeftOutAndCounted)
{
    AnkiDeck deck(GetParam());
    const auto basic = deck.addNoteType("Basic", false, {"Front", "Back"}, {{"{{Front}}", "{{Back}}"}});
    const auto words = deck.addDeck({"Words"});
    deck.addNote(basic, words, {"<br>", "empty front"});
    deck.addNote(basic, words, {"word", "kept"});

    const AnkiImport::Result result = importDeck(deck);

    ASSERT_EQ(result.books.size(), 1u);
    EXPECT_EQ(result.books[0].questions, 1);
    EXPECT_EQ(listener.warnings, (std::vector<std::string>{"1 枚のカードは、表面が空になるため取り込んでいません。"}));
}

// The notes are spread over two decks, so the cancel has to clear away whatever was written for
// either. Only the group folder, which the fixture made, may remain.
TEST_P(AnkiImportTest, CancelLeavesNoBook)
{
    AnkiDeck deck(GetParam());
    const auto basic = deck.addNoteType("Basic", false, {"Front", "Back"}, {{"{{Front}}", "{{Back}}"}});
    const auto first = deck.addDeck({"A"});
    const auto second = deck.addDeck({"B"});
    for (int i = 0; i < 300; ++i) {
        deck.addNote(basic, i < 150 ? first : second, {"q" + std::to_string(i), "a"});
    }
    // Has to be set before the import starts, as the listener is asked during the run.
    listener.cancelAfter = 2;

    const AnkiImport::Result result = importDeck(deck);

    EXPECT_TRUE(result.cancelled);
    EXPECT_TRUE(result.books.empty());
    EXPECT_EQ(relativeFiles(library.dataDirectory()), std::vector<std::string>{"取り込み"});
}

// Two notes more than a book holds give one full book and a second with the remaining 2. The
// second takes the same ` (2)` ending that a name clash gives.
TEST(AnkiImportSplitTest, ADeckOverABooksQuestionsIsSplit)
{
    TempDir dir;
    std::filesystem::create_directories(dir.file("DATA"));
    const Library library(dir.file("DATA"));
    AnkiDeck deck(Layout::Latest);
    const auto basic = deck.addNoteType("Basic", false, {"Front"}, {{"{{Front}}", ""}});
    const auto big = deck.addDeck({"大"});
    for (int i = 0; i < Book::kMaxQuestions + 2; ++i) {
        deck.addNote(basic, big, {std::to_string(i)});
    }
    deck.write(dir.file("big.apkg"));
    RecordingListener listener;

    // Imports straight into the data directory, so the books have no group folder in their paths.
    const AnkiImport::Result result = AnkiImport(library).run(dir.file("big.apkg"), library.dataDirectory(), listener);

    ASSERT_EQ(result.books.size(), 2u);
    EXPECT_EQ(result.books[0].path, library.dataDirectory() + "大.IDX");
    EXPECT_EQ(result.books[0].questions, Book::kMaxQuestions);
    EXPECT_EQ(result.books[1].path, library.dataDirectory() + "大 (2).IDX");
    EXPECT_EQ(result.books[1].questions, 2);
}

// Only the first picture of a side counts. `b.png` is not in the deck either, yet no warning names
// it, because it comes second on its side. A picture that can't be taken costs the card only when
// its front is then left with nothing, as in the last note, so five notes give 4 questions.
TEST_P(AnkiImportTest, TheFirstPictureOfASideIsItsPicture)
{
    AnkiDeck deck(GetParam());
    const auto basic =
        deck.addNoteType("Basic", false, {"Front", "Back"}, {{"{{Front}}", "{{FrontSide}}<hr id=answer>{{Back}}"}});
    const auto words = deck.addDeck({"Pictures"});
    // The second reference is percent-encoded and must find the same media file as the plain name.
    // Both sides then have the picture, which with the fig makes the 3 pictures counted below.
    deck.addNote(basic, words, {"<img src=\"apple one.png\">", "りんご<img src=\"apple%20one.png\"><img src=b.png>"});
    deck.addNote(basic, words, {"pear [sound:pear.mp3]", "<img src=\"pear.webp\">"});
    deck.addNote(basic, words, {"plum", "<img src=\"gone.jpg\">"});
    deck.addNote(basic, words, {"fig", "<img src=\"fig.webp\">"});
    deck.addNote(basic, words, {"<img src=\"gone.jpg\">", "no question left"});
    deck.addMedia("apple one.png", pngBytes(24, 16));
    deck.addMedia("pear.webp", "RIFF\x10\0\0\0WEBPVP8 ");
    deck.addMedia("fig.webp", webpBytes(20, 10));

    const AnkiImport::Result result = importDeck(deck);

    ASSERT_EQ(result.books.size(), 1u);
    EXPECT_EQ(result.books[0].questions, 4);
    EXPECT_EQ(result.books[0].pictures, 3);
    EXPECT_EQ(AnkiImport(library).bookLine(result.books[0]), "DATA/取り込み/Pictures.IDX: 4 問 (画像 3)");
    EditBook book{NoticeSink::unheard()};
    book.openForReading(result.books[0].path);
    Question apple;
    book.readQuestion(0, apple);
    // A side with nothing but a picture has no text object at all, not an empty one.
    EXPECT_EQ(apple.questionSide.text, nullptr);
    ASSERT_NE(apple.questionSide.image, nullptr);
    ASSERT_NE(apple.answerSide.image, nullptr);
    EXPECT_EQ(apple.answerSide.image->width(), 24);
    Question fig;
    // Index 3 is the fig because the pear and the plum before it were kept without their pictures.
    book.readQuestion(3, fig);
    ASSERT_NE(fig.answerSide.image, nullptr);
    EXPECT_EQ(fig.answerSide.image->width(), 20);
    EXPECT_EQ(fig.answerSide.image->height(), 10);
    // `gone.jpg` appears twice because two cards refer to it. Missing and unreadable files are
    // told apart, each kind in a warning of its own.
    EXPECT_EQ(listener.warnings,
              (std::vector<std::string>{"1 枚のカードは、表面が空になるため取り込んでいません。",
                                        "画像「gone.jpg」、「gone.jpg」は、デッキの中にないため取り込んでいません。",
                                        "画像「pear.webp」は、すみれ舎で読めない形式のため取り込んでいません。",
                                        "音声「pear.mp3」は、デッキの中にないため取り込んでいません。"}));
}

// The files are in the deck but hold no bytes, so they are reported as unreadable and not as
// missing. The text beside them keeps the card.
TEST_P(AnkiImportTest, AnEmptyMediaFileIsLeftOutAsUnreadable)
{
    AnkiDeck deck(GetParam());
    const auto basic = deck.addNoteType("Basic", false, {"Front", "Back"}, {{"{{Front}}", "{{Back}}"}});
    deck.addNote(basic, deck.addDeck({"Empty"}), {"<img src=\"empty.png\">front", "[sound:empty.mp3]back"});
    deck.addMedia("empty.png", "");
    deck.addMedia("empty.mp3", "");

    const AnkiImport::Result result = importDeck(deck);

    ASSERT_EQ(result.books.size(), 1u);
    EXPECT_EQ(result.books[0].questions, 1);
    EXPECT_EQ(result.books[0].pictures, 0);
    EXPECT_EQ(result.books[0].sounds, 0);
    EXPECT_EQ(listener.warnings,
              (std::vector<std::string>{"画像「empty.png」は、すみれ舎で読めない形式のため取り込んでいません。",
                                        "音声「empty.mp3」は、すみれ舎で読めない形式のため取り込んでいません。"}));
}

// Of five log entries three count as answers. An ease of 1 is a wrong answer, 3 and 4 are right
// ones, which gives 3 asked and 2 right.
TEST_P(AnkiImportTest, TheReviewLogBecomesTheCountsAndTheRecordedAnswers)
{
    AnkiDeck deck(GetParam());
    const auto basic = deck.addNoteType("Basic", false, {"Front", "Back"}, {{"{{Front}}", "{{Back}}"}});
    const auto words = deck.addDeck({"Words"});
    const auto reviewed = deck.addNote(basic, words, {"犬", "dog"});
    deck.addNote(basic, words, {"猫", "cat"});
    // In milliseconds, as the log has it; the recorded answers hold seconds, hence the division by
    // 1000 further down.
    const std::int64_t day = 1767225600000;
    // Entered before the earlier review on purpose: the answers are expected in order of time, not
    // in the order of the log.
    deck.addReview(reviewed, 0, day + 2000, 1, 0);
    deck.addReview(reviewed, 0, day + 1000, 3, 0);
    deck.addReview(reviewed, 0, day + 86400000, 4, 1);
    // No ease, and a manual reschedule: no answers.
    deck.addReview(reviewed, 0, day + 3000, 0, 1);
    deck.addReview(reviewed, 0, day + 4000, 3, 4);

    const AnkiImport::Result result = importDeck(deck);

    ASSERT_EQ(result.books.size(), 1u);
    EXPECT_EQ(result.books[0].records, 3);
    EXPECT_EQ(AnkiImport(library).bookLine(result.books[0]), "DATA/取り込み/Words.IDX: 2 問 (記録 3 件)");
    const std::vector<IndexRecord> index = test::readIndex(result.books[0].path);
    ASSERT_EQ(index.size(), 2u);
    EXPECT_EQ(index[0].askedCount, 3u);
    EXPECT_EQ(index[0].rightCount, 2u);
    EXPECT_EQ(index[1].askedCount, 0u);
    // The record lies beside the data directory, not in it, and knows a book by its path relative
    // to that directory.
    LearningRecord learning(dir.file(ProgramFolder::kRecordFile));
    std::vector<RecordedAnswer> answers;
    learning.forEachAnswer("取り込み/Words.IDX", [&](const RecordedAnswer& answer) { answers.push_back(answer); });
    EditBook book{NoticeSink::unheard()};
    book.openForReading(result.books[0].path);
    Question first;
    book.readQuestion(0, first);
    // Taken from the question as read back from the book, so it matches only if the import
    // computed its digest over the same content.
    const std::uint64_t digest = QuestionDigest::of(first);
    const std::int64_t seconds = day / 1000;
    EXPECT_EQ(
        answers,
        (std::vector<RecordedAnswer>{
            {seconds + 1, localDay(seconds + 1), "取り込み/Words.IDX", 0, digest, QuizDirection::Forward, true},
            {seconds + 2, localDay(seconds + 2), "取り込み/Words.IDX", 0, digest, QuizDirection::Forward, false},
            {seconds + 86400, localDay(seconds + 86400), "取り込み/Words.IDX", 0, digest, QuizDirection::Forward, true},
        }));
}

// An answer is stored with the index its question had at the time. After a deletion that index is
// stale, and the digest has to lead to the question's new place.
TEST_P(AnkiImportTest, ImportedAnswersFollowTheirQuestionAfterAnEarlierOneIsDeleted)
{
    AnkiDeck deck(GetParam());
    const auto basic = deck.addNoteType("Basic", false, {"Front", "Back"}, {{"{{Front}}", "{{Back}}"}});
    const auto words = deck.addDeck({"Words"});
    const auto first = deck.addNote(basic, words, {"犬", "dog"});
    deck.addNote(basic, words, {"猫", "cat"});
    const auto third = deck.addNote(basic, words, {"鳥", "bird"});
    const std::int64_t day = 1767225600000;
    deck.addReview(first, 0, day, 3, 0);
    deck.addReview(third, 0, day + 1000, 1, 0);
    deck.addReview(third, 0, day + 2000, 4, 1);
    const std::string path = importDeck(deck).books.at(0).path;

    EditBook edit{NoticeSink::unheard()};
    edit.open(path);
    // `remove` takes no index and works on the selected question, so the selection must come
    // first.
    edit.selectUnread(0);
    edit.remove();
    edit.close();

    EditBook book{NoticeSink::unheard()};
    book.openForReading(path);
    RecordMatcher matcher = RecordMatcher::forBook(book);
    LearningRecord learning(dir.file(ProgramFolder::kRecordFile));
    std::vector<std::pair<std::int32_t, std::optional<std::int32_t>>> matched;
    learning.forEachAnswer("取り込み/Words.IDX", [&](const RecordedAnswer& answer) {
        matched.push_back({answer.index, matcher.match(answer.index, answer.digest)});
    });
    // The deleted question's answer finds no question; the third's, recorded at 2, are now question 1's.
    EXPECT_EQ(matched,
              (std::vector<std::pair<std::int32_t, std::optional<std::int32_t>>>{{0, std::nullopt}, {2, 1}, {2, 1}}));
    // The counts in the index moved along with the third question: one wrong and one right answer,
    // now at index 1.
    const std::vector<IndexRecord> index = test::readIndex(path);
    ASSERT_EQ(index.size(), 2u);
    EXPECT_EQ(index[1].askedCount, 2u);
    EXPECT_EQ(index[1].rightCount, 1u);
}

} // namespace
} // namespace sumire
