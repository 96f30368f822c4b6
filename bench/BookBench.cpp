// Times a book's operations on large books against the plain file work they stand for, on the same data,
// and prints the time per operation of each and their ratio. Build in Release for figures worth reading.

#include "book/CompanionPaths.h"
#include "book/EditBook.h"
#include "book/QuizBook.h"
#include "platform/posix/File.h"
#include "storage/FileReader.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace sumire;

namespace {

using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;

constexpr std::uint64_t kBigTail = std::uint64_t{256} << 20;

// A fresh directory for the benchmark's books, removed with everything in it.
class ScratchDir {
public:
    ScratchDir()
    {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/sumire-bench-XXXXXX";
        if (!::mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::exit(1);
        }
        m_path = pattern;
    }
    ~ScratchDir() { std::filesystem::remove_all(m_path); }
    std::string file(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

// Seconds per run of `work`, over `rounds` runs; `prepare` runs before each, untimed.
double secondsPer(int rounds, const std::function<void()>& work, const std::function<void()>& prepare = {})
{
    Clock::duration total{};
    for (int i = 0; i < rounds; ++i) {
        if (prepare) {
            prepare();
        }
        const auto start = Clock::now();
        work();
        total += Clock::now() - start;
    }
    return std::chrono::duration<double>(total).count() / rounds;
}

void report(const char* operation, double ours, const char* baseline, double theirs)
{
    std::printf("%-44s %11.3f ms | %-40s %11.3f ms | ratio %6.2f\n", operation, ours * 1e3, baseline, theirs * 1e3,
                ours / theirs);
}

void writeBytes(const std::string& path, const Bytes& bytes)
{
    File file(path, File::Mode::CreateTruncate);
    file.write(bytes.data(), bytes.size());
}

Bytes readBytes(const std::string& path)
{
    File file(path, File::Mode::Read);
    Bytes bytes(file.length());
    file.read(bytes.data(), bytes.size());
    return bytes;
}

void copyFile(const std::string& from, const std::string& to)
{
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
}

void copyBook(const std::string& from, const std::string& to)
{
    copyFile(from, to);
    const auto fromData = companionPaths(from);
    const auto toData = companionPaths(to);
    for (std::size_t i = 0; i < fromData.size(); ++i) {
        copyFile(fromData[i], toData[i]);
    }
}

// A book of `count` questions without contents, written directly.
void writeEmptyBook(const std::string& index, std::uint32_t count)
{
    std::vector<IndexRecord> records(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        for (const DataFile file : kDataFiles) {
            const std::uint32_t segment = file == DataFile::Images || file == DataFile::Sounds ? 8 : 4;
            records[i].questionOffset(file) = 2 * segment * i;
            records[i].answerOffset(file) = 2 * segment * i + segment;
        }
    }
    Bytes bytes(records.size() * IndexRecord::kSize);
    IndexRecord::encode(records, bytes);
    writeBytes(index, bytes);
    const auto data = companionPaths(index);
    for (const DataFile file : kDataFiles) {
        const std::uint32_t segment = file == DataFile::Images || file == DataFile::Sounds ? 8 : 4;
        writeBytes(data[static_cast<std::size_t>(file)], Bytes(std::size_t{2} * segment * count, 0));
    }
}

std::unique_ptr<Text> text(const std::string& value)
{
    auto result = std::make_unique<Text>();
    result->Set(value.c_str());
    return result;
}

Question textQuestion(const std::string& question, const std::string& answer)
{
    Question result;
    result.questionSide.text = text(question);
    result.answerSide.text = text(answer);
    return result;
}

// A photograph-like 640 x 480 picture: smooth shades with some grain.
std::unique_ptr<Image> picture()
{
    auto image = std::make_unique<Image>();
    image->setHeader(BitmapInfo::create(640, 480, 24, 0));
    image->CreateBitmap();
    unsigned seed = 12345;
    for (std::int32_t y = 0; y < image->height(); ++y) {
        std::uint8_t* row = image->row(y);
        for (std::int32_t x = 0; x < image->width(); ++x) {
            seed = seed * 1103515245 + 12345;
            const int grain = static_cast<int>(seed >> 28);
            row[3 * x] = static_cast<std::uint8_t>(x / 3 + grain);
            row[3 * x + 1] = static_cast<std::uint8_t>(y / 2 + grain);
            row[3 * x + 2] = static_cast<std::uint8_t>((x + y) / 5 + grain);
        }
    }
    return image;
}

void benchOpen(const ScratchDir& dir)
{
    const std::string index = dir.file("OPEN.IDX");
    writeEmptyBook(index, EditBook::kMaxQuestions);
    const auto data = companionPaths(index);
    const double plain = secondsPer(50, [&] {
        File file(index, File::Mode::Read);
        Bytes bytes(file.length());
        file.read(bytes.data(), bytes.size());
        for (const std::string& path : data) {
            File(path, File::Mode::Read);
        }
    });
    EditBook edit;
    report("open + close, 32,766 questions (EditBook)",
           secondsPer(50,
                      [&] {
                          edit.open(index);
                          edit.close();
                      }),
           "read the index, open the data files", plain);
    struct NoView : QuestionView {
        void setContent(const QuestionSide*) override {}
    } view;
    QuizBook quiz(view, view);
    report("open + close, 32,766 questions (QuizBook)",
           secondsPer(50,
                      [&] {
                          quiz.open(index);
                          quiz.close();
                      }),
           "read the index, open the data files", plain);
}

void benchNext(const ScratchDir& dir)
{
    const std::string index = dir.file("NEXT.IDX");
    writeEmptyBook(index, 0);
    std::uint32_t imageAt = 0;
    {
        EditBook edit;
        edit.open(index);
        Question question = textQuestion(std::string(200, 'q'), std::string(120, 'a'));
        question.questionSide.image = picture();
        edit.add(question);
        imageAt = edit.records()[0].questionImage;
    }
    // The same JPEG on its own, read and decoded without the book.
    const Bytes images = readBytes(companionPaths(index)[1]);
    const std::uint32_t length = images[imageAt] | images[imageAt + 1] << 8 | images[imageAt + 2] << 16 |
                                 static_cast<std::uint32_t>(images[imageAt + 3]) << 24;
    const std::string jpeg = dir.file("plain.jpg");
    writeBytes(jpeg, Bytes(images.begin() + imageAt + 8, images.begin() + imageAt + 8 + length));
    const double plain = secondsPer(50, [&] {
        FileReader reader;
        reader.Open(jpeg);
        Image image;
        image.Load(Image::kFormatJpeg, reader);
    });

    struct NoView : QuestionView {
        void setContent(const QuestionSide*) override {}
    } view;
    QuizBook quiz(view, view);
    quiz.open(index);
    quiz.setCondition(ConditionKind::All, 0, true);
    report("next: a text and a 640 x 480 JPEG", secondsPer(50, [&] { quiz.next(); }), "read and decode the JPEG alone",
           plain);
}

void benchAdd(const ScratchDir& dir)
{
    const Question question = textQuestion("a question of some length", "and its answer");
    const std::string pristine = dir.file("ADDP.IDX");
    const std::string index = dir.file("ADD.IDX");
    auto timeAdd = [&](std::uint32_t count) {
        writeEmptyBook(pristine, count);
        EditBook edit;
        return secondsPer(
            20, [&] { edit.add(question); },
            [&] {
                edit.close();
                copyBook(pristine, index);
                edit.open(index);
            });
    };
    const double small = timeAdd(1);
    const double large = timeAdd(EditBook::kMaxQuestions - 1);

    // The same segments appended to four open files.
    const auto data = companionPaths(index);
    std::vector<File> files;
    for (const std::string& path : data) {
        files.emplace_back(path, File::Mode::ReadWrite);
    }
    const Bytes textSegment(4 + 4 + 26, 'x');
    const Bytes empty(8, 0);
    const double plain = secondsPer(20, [&] {
        files[0].seekToEnd();
        files[0].write(textSegment.data(), textSegment.size());
        files[0].write(textSegment.data(), textSegment.size() - 8);
        for (std::size_t i = 1; i < files.size(); ++i) {
            files[i].seekToEnd();
            files[i].write(empty.data(), i == 3 ? 4 : 8);
            files[i].write(empty.data(), i == 3 ? 4 : 8);
        }
    });
    report("add to a book of 32,765 questions", large, "add to a book of 1 question", small);
    report("add to a book of 32,765 questions", large, "append the same segments to 4 files", plain);
}

// A book of two questions whose second question text holds 256 MiB, so that 256 MiB of data follow the
// first question in the texts file. Texts are stored uncompressed (word 0), as the book stores short ones.
void writeBigBook(const std::string& index)
{
    writeEmptyBook(index, 2);
    const std::uint32_t first[] = {4 + 6, 0};
    const std::uint32_t payload = static_cast<std::uint32_t>(kBigTail - 16);
    const std::uint32_t second[] = {4 + payload, 0};
    const std::uint32_t none = 0;

    File texts(companionPaths(index)[0], File::Mode::CreateTruncate);
    texts.write(first, sizeof first);
    texts.write("first", 6);
    texts.write(&none, 4);
    texts.write(second, sizeof second);
    Bytes block(1 << 20, 'x');
    for (std::uint64_t left = payload; left > 0;) {
        const std::size_t n = left < block.size() ? left : block.size();
        if (n == left) {
            block[n - 1] = 0;
        }
        texts.write(block.data(), n);
        left -= n;
    }
    texts.write(&none, 4);

    std::vector<IndexRecord> records(2);
    File indexFile(index, File::Mode::Read);
    Bytes bytes(2 * IndexRecord::kSize);
    indexFile.read(bytes.data(), bytes.size());
    IndexRecord::decode(bytes, records);
    records[0].answerText = 14;
    records[1].questionText = 18;
    records[1].answerText = 18 + 8 + payload;
    IndexRecord::encode(records, bytes);
    writeBytes(index, bytes);
}

void benchChangeAndRemove(const ScratchDir& dir)
{
    const std::string pristine = dir.file("BIGP.IDX");
    const std::string index = dir.file("BIG.IDX");
    writeBigBook(pristine);
    copyBook(pristine, index);

    EditBook edit;
    edit.open(index);
    const std::uint64_t tail = std::filesystem::file_size(companionPaths(index)[0]) - edit.records()[0].answerText;
    int round = 0;
    const double change = secondsPer(3, [&] {
        EditQuestion& question = edit.select(0);
        question.questionSide.text = text(std::string(10 + 7 * (round++ % 2), 'c'));
        question.changeMask = EditQuestion::QuestionText;
        edit.change();
    });
    edit.close();
    const double remove = secondsPer(
        3,
        [&] {
            edit.select(0);
            edit.remove();
        },
        [&] {
            edit.close();
            copyBook(pristine, index);
            edit.open(index);
        });
    edit.close();

    // A plain copy of the same number of bytes, in the same 16 KiB blocks.
    const std::string source = companionPaths(pristine)[0];
    const std::string target = dir.file("copy");
    const auto plainCopy = [&](bool flush) {
        File in(source, File::Mode::Read);
        File out(target, File::Mode::CreateTruncate);
        std::vector<char> buffer(16384);
        for (std::uint64_t left = tail; left > 0;) {
            const std::size_t n = in.read(buffer.data(), left < buffer.size() ? left : buffer.size());
            out.write(buffer.data(), n);
            left -= n;
        }
        if (flush) {
            out.flush();
        }
    };
    const double copy = secondsPer(3, [&] { plainCopy(false); });
    const double flushedCopy = secondsPer(3, [&] { plainCopy(true); });
    std::printf("(an edit moves the tail twice, out to its journal and back, and flushes both to disk: a ratio near 2\n"
                " against the flushed copy is the floor)\n");
    report("change question 1, 256 MiB after it", change, "copy 256 MiB once", copy);
    report("remove question 1, 256 MiB after it", remove, "copy 256 MiB once", copy);
    report("change question 1, 256 MiB after it", change, "copy 256 MiB once and flush it", flushedCopy);
    report("remove question 1, 256 MiB after it", remove, "copy 256 MiB once and flush it", flushedCopy);
}

} // namespace

int main()
{
    const ScratchDir dir;
    benchOpen(dir);
    benchNext(dir);
    benchAdd(dir);
    benchChangeAndRemove(dir);
    return 0;
}
