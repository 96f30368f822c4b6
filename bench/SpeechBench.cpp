// Times the speech of a text from its letters to its WAV, after the voices' first load, and `speak` over a
// book of 1,000 questions. Every line names its goal and whether the run met it. The voices are linked in
// rather than loaded from their module, whose loading is no part of what is timed.
//   SpeechBench
// Build in Release for figures worth reading.

#include "book/BookSpeech.h"
#include "book/EditBook.h"
#include "book/QuestionAppender.h"
#include "content/Cp932.h"
#include "platform/speech/EspeakVoice.h"
#include "platform/speech/SpeechVoices.h"
#include "speech/Speaker.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace sumire;

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsOf(const std::function<void()>& work)
{
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The median of `runs` timings of `work`, which holds still on a machine shared with other work.
double medianOf(int runs, const std::function<void()>& work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        times.push_back(millisecondsOf(work));
    }
    std::ranges::sort(times);
    return times[times.size() / 2];
}

void report(const char* what, double measured, double goal, const char* unit)
{
    std::printf("%-52s %9.1f %s  (goal <= %.0f %s: %s)\n", what, measured, unit, goal, unit,
                measured <= goal ? "met" : "MISSED");
}

// A book of `count` questions in a fresh directory: an English word asked, its Japanese answered.
std::string makeBook(const std::string& directory, int count)
{
    const std::string path = directory + "/BENCH.IDX";
    for (const char* extension : {"IDX", "Q_A", "FIG", "SND", "ETC"}) {
        std::fclose(std::fopen((directory + "/BENCH." + extension).c_str(), "wb"));
    }
    const char* const english[] = {"apple", "river", "mountain", "library", "morning", "teacher", "window", "garden"};
    const char* const japanese[] = {"りんご", "川", "山", "図書館", "朝", "先生", "窓", "庭"};
    EditBook book{NoticeSink::unheard()};
    book.open(path);
    QuestionAppender appender(book);
    for (int i = 0; i < count; ++i) {
        Question question;
        question.questionSide.text = std::make_unique<Text>();
        question.questionSide.text->Set(english[i % 8]);
        question.answerSide.text = std::make_unique<Text>();
        question.answerSide.text->Set(Cp932::fromUtf8(japanese[i % 8]).c_str());
        appender.add(question);
    }
    appender.commit();
    return path;
}

} // namespace

int main()
{
    SpeechVoices voices;
    SpeechEngine::install(&voices);
    const Speaker speaker(Speaker::kNormalSpeed, std::nullopt);
    const std::string english = "The quick brown fox jumps over the lazy dog today.";
    const std::string japanese = Cp932::fromUtf8("今日は雨が降るので傘を持って出かけますね");
    try {
        const double firstLoad = millisecondsOf([&] {
            speaker.speak(english);
            speaker.speak(japanese);
        });
        std::printf("%-52s %9.1f ms\n", "first load of the voices (English and Japanese)", firstLoad);
        report("10-word English sentence, text to WAV (Flite)", medianOf(21, [&] { speaker.speak(english); }), 50,
               "ms");
        report("the same by eSpeak NG's English, text to samples",
               medianOf(21,
                        [&] {
                            Pcm pcm;
                            EspeakVoice::instance().speak(EspeakVoice::kEnglish, english, Speaker::kNormalSpeed, pcm);
                        }),
               50, "ms");
        report("20-character Japanese sentence, text to WAV", medianOf(21, [&] { speaker.speak(japanese); }), 150,
               "ms");
        if (const std::optional<OpenJTalk> openJTalk = OpenJTalk::find()) {
            const Speaker jtalk(Speaker::kNormalSpeed, openJTalk);
            std::printf("%-52s %9.1f ms\n", "20-character Japanese sentence by Open JTalk",
                        medianOf(5, [&] { jtalk.speak(japanese); }));
        }

        const char* base = std::getenv("TMPDIR");
        std::string directory = std::string(base && *base ? base : "/tmp") + "/sumire-speech-bench-XXXXXX";
        if (::mkdtemp(directory.data()) == nullptr) {
            std::perror("mkdtemp");
            return 1;
        }
        const std::string path = makeBook(directory, 1000);
        EditBook book{NoticeSink::unheard()};
        book.open(path);
        std::size_t spoken = 0;
        const double seconds = millisecondsOf([&] {
                                   spoken = BookSpeech::speak(book, speaker, BookSpeech::Sides::Both, false,
                                                              NoticeSink::unheard(), [](std::size_t) {});
                               }) /
                               1000;
        book.close();
        std::filesystem::remove_all(directory);
        std::printf("(%zu sides spoken)\n", spoken);
        report("speak over 1,000 questions, both sides", seconds, 60, "s");
    } catch (const Error& error) {
        std::fprintf(stderr, "SpeechBench: %s\n", error.message);
        return 1;
    }
    SpeechEngine::install(nullptr);
    return 0;
}
