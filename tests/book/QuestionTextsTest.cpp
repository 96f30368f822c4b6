/*
 * Checks the listing and searching of question texts, which are stored as cp932 and handed out or
 * searched for as UTF-8. A temporary editing book writes the questions, then a second book opens
 * the same files for reading and is passed to the functions under test. The last test damages a
 * length word by hand to see that one unreadable question does not stop the others from being
 * listed or found.
 */
#include "BookFiles.h"
#include "QuestionFixtures.h"

#include "book/EditBook.h"
#include "book/QuestionTexts.h"

#include <fstream>
#include <gtest/gtest.h>

using namespace sumire;
using namespace sumire::test;

namespace {

using Found = std::optional<std::int32_t>;

// A book of the given questions, each a pair of cp932 texts.
class QuestionTextsTest : public testing::Test {
protected:
    // The inner block destroys the writing book before the other one opens the same files, so the
    // reader sees finished files.
    void write(const std::vector<std::pair<std::string, std::string>>& questions)
    {
        {
            EditBook edit{NoticeSink::unheard()};
            edit.open(files.index());
            for (const auto& [question, answer] : questions) {
                edit.add(textQuestion(question, answer));
            }
        }
        book.openForReading(files.index());
    }

    BookFiles files;
    EditBook book{NoticeSink::unheard()};
};

} // namespace

TEST_F(QuestionTextsTest, FirstLinesAreEachSidesTextUpToItsFirstLineBreakInUtf8)
{
    // "りんご\r\n赤い" and "apple"; an answer with no text at all; a question that starts with its break.
    write({{"\x82\xe8\x82\xf1\x82\xb2\r\n\x90\xd4\x82\xa2", "apple\nred"}, {"only", ""}, {"\r\nsecond", "x"}});
    // Question 2 begins with its line break, so its first line is empty; the text "second" behind
    // the break must not be taken instead.
    const struct {
        std::int32_t index;
        std::string question;
        std::string answer;
    } cases[] = {{0, "りんご", "apple"}, {1, "only", ""}, {2, "", "x"}};
    for (const auto& c : cases) {
        const QuestionTexts::FirstLines lines = QuestionTexts::firstLines(book, c.index);
        EXPECT_EQ(lines.question, c.question) << c.index;
        EXPECT_EQ(lines.answer, c.answer) << c.index;
        EXPECT_FALSE(lines.unreadable);
    }
}

TEST_F(QuestionTextsTest, FindsOnEitherSideRoundTheBookInEitherDirection)
{
    // 0 "Apple"/"りんご", 1 "dog"/"犬", 2 "pineapple"/"パイナップル", 3 "cat"/"ソ\" (0x83 0x5C: its second byte is
    // a backslash).
    write({{"Apple", "\x82\xe8\x82\xf1\x82\xb2"},
           {"dog", "\x8c\xa2"},
           {"pineapple", "\x83\x70\x83\x43\x83\x69\x83\x62\x83\x76\x83\x8b"},
           {"cat", "\x83\x5c"}});
    // The search starts at the neighbour of `from`, wraps round and tries `from` itself last, so
    // "dog" from 1 finds 1. From -1 it begins at question 0 going forward and at the last going
    // backward. Blanks around a query are dropped and the case of ASCII letters is ignored, but
    // full-width letters do not match plain ones.
    const struct {
        const char* query;
        std::int32_t from;
        bool forward;
        Found found;
    } cases[] = {
        {"apple", -1, true, 0}, {"apple", 0, true, 2},        {"apple", 2, true, 0}, {"APPLE", -1, false, 2},
        {"apple", 2, false, 0}, {" \tdog ", 3, true, 1},      {"犬", -1, true, 1},   {"ナップ", 0, false, 2},
        {"dog", 1, true, 1},    {"\\", -1, true, {}},         {"ソ", -1, true, 3},   {"  ", -1, true, {}},
        {"bird", 1, true, {}},  {"ＡＰＰＬＥ", -1, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.query) + " from " + std::to_string(c.from));
        EXPECT_EQ(QuestionTexts::find(book, c.query, c.from, c.forward), c.found);
    }
}

TEST_F(QuestionTextsTest, AQuestionWhoseTextsCannotBeReadIsListedAsSuchAndPassedOver)
{
    write({{"first", "a"}, {"second", "b"}, {"third", "c"}});
    const std::uint32_t damaged = book.records()[1].questionText;
    book.close();
    {
        // The stream is closed by the end of the block, which brings the bytes to the file before
        // the book opens it. They set the text length to 0x7FFFFFFF, far past the end.
        std::fstream texts(files.data(DataFile::Texts), std::ios::in | std::ios::out | std::ios::binary);
        texts.seekp(damaged);
        texts.write("\xff\xff\xff\x7f", 4);
    }
    book.openForReading(files.index());
    EXPECT_TRUE(QuestionTexts::firstLines(book, 1).unreadable);
    EXPECT_EQ(QuestionTexts::firstLines(book, 2).question, "third");
    // Starts behind question 0, so the search has to step over the damaged question 1 to reach the
    // "i" in "third".
    EXPECT_EQ(QuestionTexts::find(book, "i", 0, true), Found(2));
    EXPECT_EQ(QuestionTexts::find(book, "second", -1, true), Found());
}
