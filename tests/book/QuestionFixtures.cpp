/*
 * Builds sample questions for tests, redirects TMPDIR for a scope, and reduces results to values a
 * test can compare. A test can build a question, pass it through the code under test, and compare
 * the describe() lines from before and after.
 */
#include "QuestionFixtures.h"

#include <cstdlib>

namespace sumire::test {

Question fullQuestion(const std::string& tag, std::int32_t size)
{
    Question question;
    question.questionSide.text = makeText("Q " + tag);
    // The two sides swap width and height, so mixing them up shows: size 2 gives 16x12 here and
    // 12x16 for the answer.
    question.questionSide.image = makeImage(8 * size, 6 * size);
    question.questionSide.sound = makeSound(100 * static_cast<std::uint32_t>(size));
    question.questionSide.supple = makeSupple("http://q.example/" + tag);
    question.answerSide.text = makeText("A " + tag);
    question.answerSide.image = makeImage(6 * size, 8 * size);
    question.answerSide.sound = makeSound(150 * static_cast<std::uint32_t>(size));
    question.answerSide.supple = makeSupple("http://a.example/" + tag);
    return question;
}

Question textQuestion(const std::string& question, const std::string& answer)
{
    Question result;
    result.questionSide.text = makeText(question);
    result.answerSide.text = makeText(answer);
    return result;
}

ScopedTmpDir::ScopedTmpDir(const std::string& path)
{
    if (const char* old = std::getenv("TMPDIR")) {
        // Copied before setenv, which may invalidate the pointer from getenv.
        m_old = old;
        m_hadOld = true;
    }
    ::setenv("TMPDIR", path.c_str(), 1);
}

ScopedTmpDir::~ScopedTmpDir()
{
    // The flag tells a variable that was set but empty from one that was unset.
    if (m_hadOld) {
        ::setenv("TMPDIR", m_old.c_str(), 1);
    } else {
        ::unsetenv("TMPDIR");
    }
}

std::uint32_t wordAt(const Bytes& bytes, std::size_t offset)
{
    // Each byte is widened before shifting, so the top byte never reaches a sign bit; 78 56 34 12
    // (hex) gives 0x12345678.
    return std::uint32_t{bytes.at(offset)} | std::uint32_t{bytes.at(offset + 1)} << 8 |
           std::uint32_t{bytes.at(offset + 2)} << 16 | std::uint32_t{bytes.at(offset + 3)} << 24;
}

} // namespace sumire::test

namespace sumire::test {

namespace {

std::string describe(const QuestionSide& side)
{
    std::string text = side.hasText() ? side.text->text() : "-";
    std::string image =
        side.hasImage() ? std::to_string(side.image->width()) + "x" + std::to_string(side.image->height()) : "-";
    std::string sound = "-";
    if (side.hasSound()) {
        std::uint32_t sum = 0;
        for (std::uint32_t i = 0; i < side.sound->size(); ++i) {
            // Order matters: bytes 1, 2 give 33, but 2, 1 give 63. Overflow wraps harmlessly in
            // unsigned arithmetic.
            sum = sum * 31 + side.sound->buffer()[i];
        }
        sound = std::to_string(side.sound->size()) + ":" + std::to_string(sum);
    }
    std::string url = side.hasSupple() ? side.supple->url() : "-";
    return text + " | " + image + " | " + sound + " | " + url;
}

} // namespace

std::string describe(const Question& question)
{
    return describe(question.questionSide) + " || " + describe(question.answerSide);
}

} // namespace sumire::test
