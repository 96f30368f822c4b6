#include "QuestionFixtures.h"

#include "storage/FileReader.h"
#include "support/Wav.h"

#include <cstdlib>

namespace sumire::test {

std::unique_ptr<Text> makeText(const std::string& text)
{
    auto result = std::make_unique<Text>();
    result->Set(text.c_str());
    return result;
}

std::unique_ptr<Supple> makeSupple(const std::string& url)
{
    auto result = std::make_unique<Supple>();
    result->Set(url.c_str());
    return result;
}

std::unique_ptr<Sound> makeSound(std::uint32_t frames)
{
    TempDir dir;
    writeFile(dir.file("s.wav"), makeWav(WavFormat{}, frames));
    FileReader reader;
    reader.Open(dir.file("s.wav"));
    auto sound = std::make_unique<Sound>();
    sound->Load(Sound::kFormatWav, reader);
    return sound;
}

std::unique_ptr<Image> makeImage(std::int32_t width, std::int32_t height)
{
    auto image = std::make_unique<Image>();
    image->setHeader(BitmapInfo::create(width, height, 24, 0));
    image->CreateBitmap();
    for (std::int32_t y = 0; y < height; ++y) {
        std::uint8_t* row = image->row(y);
        for (std::int32_t x = 0; x < width; ++x) {
            row[3 * x] = static_cast<std::uint8_t>(x * 255 / width);
            row[3 * x + 1] = static_cast<std::uint8_t>(y * 255 / height);
            row[3 * x + 2] = 128;
        }
    }
    return image;
}

Question fullQuestion(const std::string& tag, std::int32_t size)
{
    Question question;
    question.questionSide.text = makeText("Q " + tag);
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

std::vector<IndexRecord> readIndex(const std::string& path)
{
    const Bytes bytes = readFile(path);
    std::vector<IndexRecord> records(bytes.size() / IndexRecord::kSize);
    IndexRecord::decode(bytes, records);
    return records;
}

ScopedTmpDir::ScopedTmpDir(const std::string& path)
{
    if (const char* old = std::getenv("TMPDIR")) {
        m_old = old;
        m_hadOld = true;
    }
    ::setenv("TMPDIR", path.c_str(), 1);
}

ScopedTmpDir::~ScopedTmpDir()
{
    if (m_hadOld) {
        ::setenv("TMPDIR", m_old.c_str(), 1);
    } else {
        ::unsetenv("TMPDIR");
    }
}

std::uint32_t wordAt(const Bytes& bytes, std::size_t offset)
{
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
