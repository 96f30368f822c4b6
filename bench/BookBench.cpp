// Times a book's operations on large books against the plain work they stand for, on the same data. Each
// operation and its yardstick run in turn, call by call, and every such pair gives a ratio: the median of
// those ratios holds still between runs on a machine shared with other work, where blocks timed apart do
// not. Every line names its goal and whether the run met it. Imports and lists are timed on their own, at
// three sizes, to show that they grow in step with the book.
//   BookBench [open|next|add|edit|full|import]      one group only; all of them without an argument
// Build in Release for figures worth reading.

#include "bench/BenchScratch.h"
#include "bench/DirectJpeg.h"
#include "bench/StoredPicture.h"
#include "book/CompanionPaths.h"
#include "book/EditBook.h"
#include "book/QuestionAppender.h"
#include "book/QuizBook.h"
#include "platform/posix/File.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace sumire;

namespace {

using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;

constexpr std::uint64_t kBigTail = std::uint64_t{256} << 20;

// One side of a comparison: what is timed, and what sets the stage for it untimed just before.
struct Side {
    const char* name;
    std::function<void()> work;
    std::function<void()> prepare = {};
};

double secondsOf(const Side& side)
{
    if (side.prepare) {
        side.prepare();
    }
    const auto start = Clock::now();
    side.work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double median(std::vector<double> values)
{
    std::ranges::sort(values);
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double medianSeconds(int rounds, const Side& side)
{
    std::vector<double> seconds;
    for (int i = 0; i < rounds; ++i) {
        seconds.push_back(secondsOf(side));
    }
    return median(seconds);
}

const char* verdict(double value, double goal)
{
    return value <= goal ? "met" : "MISSED";
}

// Runs `ours`, then `baseline`, `pairs` times over, and prints the median time of each side and the
// median of the pairs' ratios against the goal for that ratio.
void compare(int pairs, const Side& ours, const Side& baseline, double goal)
{
    std::vector<double> oursSeconds;
    std::vector<double> baselineSeconds;
    std::vector<double> ratios;
    for (int i = 0; i < pairs; ++i) {
        oursSeconds.push_back(secondsOf(ours));
        baselineSeconds.push_back(secondsOf(baseline));
        ratios.push_back(oursSeconds.back() / baselineSeconds.back());
    }
    const double ratio = median(ratios);
    std::printf("%-46s %10.3f ms | %-38s %10.3f ms | ratio %6.2f [goal <= %.2gx] %s\n", ours.name,
                median(oursSeconds) * 1e3, baseline.name, median(baselineSeconds) * 1e3, ratio, goal,
                verdict(ratio, goal));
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

// Copies the file and puts the copy on disk, so that writing it back is not left to the next flush, which
// would then be timed.
void copyFile(const std::string& from, const std::string& to)
{
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
    File(to, File::Mode::ReadWrite).flush();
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

void benchOpen(const sumire::ScratchDirectory& dir)
{
    const std::string index = dir.file("OPEN.IDX");
    writeEmptyBook(index, Book::kMaxQuestions);
    const Side plainRead{"open the index file, read it whole", [&] {
                             File file(index, File::Mode::Read);
                             Bytes bytes(file.length());
                             file.read(bytes.data(), bytes.size());
                         }};
    EditBook edit{NoticeSink::unheard()};
    compare(301,
            {"open + close, 32,766 questions (EditBook)",
             [&] {
                 edit.open(index);
                 edit.close();
             }},
            plainRead, 2);
    QuizBook quiz{NoticeSink::unheard()};
    compare(301,
            {"open + close, 32,766 questions (QuizBook)",
             [&] {
                 quiz.open(index);
                 quiz.close();
             }},
            plainRead, 2);
}

void benchNext(const sumire::ScratchDirectory& dir)
{
    const std::string index = dir.file("NEXT.IDX");
    writeEmptyBook(index, 0);
    std::uint32_t imageAt = 0;
    {
        EditBook edit{NoticeSink::unheard()};
        edit.open(index);
        Question question = textQuestion(std::string(200, 'q'), std::string(120, 'a'));
        question.questionSide.image = bench::photograph();
        edit.add(question);
        imageAt = edit.records()[0].questionImage;
    }
    const Bytes jpeg = bench::storedJpeg(readBytes(companionPaths(index)[1]), imageAt);
    Bytes rgb;
    bench::decodeDirectly(jpeg, rgb);

    QuizBook quiz{NoticeSink::unheard()};
    quiz.open(index);
    quiz.setCondition(ConditionKind::All, 0, true);
    compare(101, {"next: a text and a 640 x 480 JPEG", [&] { quiz.next(); }},
            {"libjpeg decodes its bytes in memory", [&] { bench::decodeDirectly(jpeg, rgb); }}, 1.1);
}

void benchAdd(const sumire::ScratchDirectory& dir)
{
    const Question question = textQuestion("a question of some length", "and its answer");
    const auto addTo = [&](const char* name, EditBook& book, const std::string& index, std::uint32_t count) {
        writeEmptyBook(index, count);
        book.open(index);
        return Side{name, [&book, &question] { book.add(question); },
                    [&book, count] { book.removeFrom(static_cast<std::int32_t>(count)); }};
    };
    EditBook large{NoticeSink::unheard()};
    EditBook empty{NoticeSink::unheard()};
    compare(51, addTo("add to a book of 30,000 questions", large, dir.file("LARGE.IDX"), 30000),
            addTo("add to an empty book", empty, dir.file("EMPTY.IDX"), 0), 1.1);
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
    texts.flush();

    std::vector<IndexRecord> records(2);
    Bytes bytes = readBytes(index);
    IndexRecord::decode(bytes, records);
    records[0].answerText = 14;
    records[1].questionText = 18;
    records[1].answerText = 18 + 8 + payload;
    IndexRecord::encode(records, bytes);
    writeBytes(index, bytes);
}

void benchChangeAndRemove(const sumire::ScratchDirectory& dir)
{
    const std::string pristine = dir.file("BIGP.IDX");
    const std::string index = dir.file("BIG.IDX");
    writeBigBook(pristine);
    copyBook(pristine, index);

    EditBook edit{NoticeSink::unheard()};
    edit.open(index);
    const std::uint64_t tail = std::filesystem::file_size(companionPaths(index)[0]) - edit.records()[0].answerText;
    int round = 0;
    const Side change{"change question 1, 256 MiB after it", [&] {
                          EditQuestion& question = edit.select(0);
                          question.questionSide.text = text(std::string(10 + 7 * (round++ % 2), 'c'));
                          question.changeMask = EditQuestion::QuestionText;
                          edit.change();
                      }};
    const Side remove{"remove question 1, 256 MiB after it",
                      [&] {
                          edit.select(0);
                          edit.remove();
                      },
                      [&] {
                          edit.close();
                          copyBook(pristine, index);
                          edit.open(index);
                      }};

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
    const Side copy{"copy 256 MiB once, not flushed", [&] { plainCopy(false); }};
    const Side flushedCopy{"copy 256 MiB once and flush it", [&] { plainCopy(true); }};
    std::printf("(an edit moves the tail twice, out to its journal and back, and flushes both to disk)\n");
    for (const Side* operation : {&change, &remove}) {
        compare(5, *operation, copy, 2.5);
        compare(5, *operation, flushedCopy, 2.5);
    }
}

// One edit of each kind on a book of 32,766 questions without contents, where the journal's own work, not
// the moving of data, is most of the cost: per operation, the median of the rounds.
void benchFullBook(const sumire::ScratchDirectory& dir)
{
    const std::string pristine = dir.file("FULLP.IDX");
    const std::string index = dir.file("FULL.IDX");
    writeEmptyBook(pristine, Book::kMaxQuestions);
    copyBook(pristine, index);
    EditBook edit{NoticeSink::unheard()};
    edit.open(index);
    int round = 0;
    const auto perOperation = [](const Side& side) {
        std::printf("%-58s %10.3f ms per operation\n", side.name, medianSeconds(21, side) * 1e3);
    };
    perOperation({"change question 1 of 32,766, its answer text", [&] {
                      EditQuestion& question = edit.select(0);
                      question.answerSide.text = text(std::string(1 + round++ % 2, 'a'));
                      question.changeMask = EditQuestion::AnswerText;
                      edit.change();
                  }});
    perOperation({"change question 32,766 of 32,766, its answer text", [&] {
                      EditQuestion& question = edit.select(Book::kMaxQuestions - 1);
                      question.answerSide.text = text(std::string(1 + round++ % 2, 'a'));
                      question.changeMask = EditQuestion::AnswerText;
                      edit.change();
                  }});
    perOperation({"remove question 1 of 32,766",
                  [&] {
                      edit.select(0);
                      edit.remove();
                  },
                  [&] {
                      edit.close();
                      copyBook(pristine, index);
                      edit.open(index);
                  }});
    const Question question = textQuestion("a question of some length", "and its answer");
    perOperation({"add a question to 32,765", [&] { edit.add(question); },
                  [&] {
                      edit.close();
                      copyBook(pristine, index);
                      edit.open(index);
                      edit.removeFrom(Book::kMaxQuestions - 1);
                  }});
}

// Adds `count` text questions to a new book in one run of adds, as an import of a word list does.
Side importing(const std::string& index, std::int32_t count, EditBook& book, std::vector<Question>& questions)
{
    return {"import",
            [&book, &questions] {
                QuestionAppender appender(book);
                for (const Question& question : questions) {
                    appender.add(question);
                }
                appender.commit();
                book.close();
            },
            [&book, &questions, index, count] {
                questions.clear();
                for (std::int32_t i = 1; i <= count; ++i) {
                    questions.push_back(
                        textQuestion("question number " + std::to_string(i), "its answer, " + std::to_string(i)));
                }
                writeEmptyBook(index, 0);
                book.open(index);
            }};
}

// Opens the book for reading and reads every question, as a listing does.
Side listing(const std::string& index, EditBook& book)
{
    return {"list", [&book, index] {
                book.openForReading(index);
                Question question;
                for (std::int32_t i = 0; i < book.count(); ++i) {
                    book.readQuestion(i, question);
                }
                book.close();
            }};
}

void reportGrowth(const char* what, const std::vector<std::int32_t>& counts, const std::vector<double>& seconds)
{
    std::vector<double> perQuestion;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        perQuestion.push_back(seconds[i] / counts[i]);
        std::printf("%-10s %6d questions %10.3f s %10.2f us per question\n", what, counts[i], seconds[i],
                    perQuestion.back() * 1e6);
    }
    const double spread = *std::ranges::max_element(perQuestion) / *std::ranges::min_element(perQuestion);
    std::printf("%-10s slowest / fastest per question: ratio %6.2f [goal <= 1.5x] %s\n", what, spread,
                verdict(spread, 1.5));
}

void benchImport(const sumire::ScratchDirectory& dir)
{
    const std::vector<std::int32_t> counts = {1000, 10000, 30000};
    std::vector<double> imports;
    std::vector<double> lists;
    EditBook book{NoticeSink::unheard()};
    std::vector<Question> questions;
    for (const std::int32_t count : counts) {
        const std::string index = dir.file("IMPORT" + std::to_string(count) + ".IDX");
        imports.push_back(secondsOf(importing(index, count, book, questions)));
        // The small books get more rounds, so that each size takes some seconds and its median settles.
        lists.push_back(medianSeconds(std::max(5, 30000 / count), listing(index, book)));
        if (count == 10000) {
            std::printf("import of 10,000 text questions in one run of adds: %.3f s [goal <= 0.25 s] %s\n",
                        imports.back(), verdict(imports.back(), 0.25));
        }
    }
    reportGrowth("import", counts, imports);
    reportGrowth("list", counts, lists);
}

struct Group {
    const char* name;
    void (*run)(const sumire::ScratchDirectory&);
};

constexpr Group kGroups[] = {
    {"open", benchOpen},     {"next", benchNext},     {"add", benchAdd}, {"edit", benchChangeAndRemove},
    {"full", benchFullBook}, {"import", benchImport},
};

} // namespace

int main(int argc, char** argv)
{
    const char* only = argc > 1 ? argv[1] : nullptr;
    const auto chosen = [&](const Group& group) { return !only || std::strcmp(only, group.name) == 0; };
    if (argc > 2 || std::ranges::none_of(kGroups, chosen)) {
        std::fprintf(stderr, "usage: BookBench [open|next|add|edit|full|import]\n");
        return 2;
    }
    // Each line as it comes: the slow groups take minutes.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const sumire::ScratchDirectory dir = sumire::bench::scratch();
    for (const Group& group : kGroups) {
        if (chosen(group)) {
            group.run(dir);
        }
    }
    return 0;
}
