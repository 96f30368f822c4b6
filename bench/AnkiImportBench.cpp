// The import of an Anki deck at three sizes, to show that it streams: the time per card and the peak memory of
// the importing process stay nearly flat from ten thousand notes to a million. Each deck is written first, then
// imported by a process of its own, whose peak resident memory the system reports when it ends (a deck of small
// notes, so that the figures show what grows with the count of cards).
//   AnkiImportBench [NOTES...]     10000 100000 1000000 without an argument
// With --media, a deck of notes that each carry a JPEG and an MP3 of 3 seconds, against libsndfile decoding those
// sounds and libjpeg decoding those pictures and encoding them at quality 75, done directly in this process, the two
// in turn for a number of rounds.
//   AnkiImportBench --media [NOTES [ROUNDS]]    10000 and 5 without an argument
// Build in Release for figures worth reading.

#include "bench/DirectJpeg.h"
#include "interop/AnkiImport.h"
#include "support/AnkiDeck.h"

#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace sumire;

namespace {

// Prints what the import tells, as it tells it.
class PrintingListener : public ImportListener {
public:
    std::optional<TextDecoder::Encoding> chooseEncoding(const EncodingQuestion&) override { return std::nullopt; }
    bool progress(std::size_t, std::size_t) override { return true; }
    void warn(const ImportWarning&) override {}
    void tell(const Notice& notice) override { std::printf("%s\n", notice.text.c_str()); }
};

// The child: imports `deck` into `data`, printing what the import tells, then the books' count of questions,
// pictures and sounds.
int importOnly(const std::string& deck, const std::string& data)
{
    const Library library(data);
    PrintingListener listener;
    const AnkiImport::Result result = AnkiImport(library).run(deck, library.dataDirectory(), listener);
    std::int64_t questions = 0;
    std::int64_t pictures = 0;
    std::int64_t sounds = 0;
    for (const AnkiImport::MadeBook& book : result.books) {
        questions += book.questions;
        pictures += book.pictures;
        sounds += book.sounds;
    }
    std::printf("%zu books, %lld questions, %lld pictures, %lld sounds\n", result.books.size(),
                static_cast<long long>(questions), static_cast<long long>(pictures), static_cast<long long>(sounds));
    return 0;
}

// The writer: a deck of `notes` basic notes at `deckPath`.
int writeOnly(int notes, const std::string& deckPath)
{
    test::AnkiDeck deck(test::AnkiDeck::Layout::Latest);
    const auto basic =
        deck.addNoteType("Basic", false, {"Front", "Back"}, {{"{{Front}}", "{{FrontSide}}<hr id=answer>{{Back}}"}});
    const auto words = deck.addDeck({"単語", "大きなデッキ"});
    for (int i = 0; i < notes; ++i) {
        deck.addNote(basic, words, {"<b>語</b> " + std::to_string(i), "word&nbsp;" + std::to_string(i) + "<br>例"});
    }
    deck.write(deckPath);
    return 0;
}

// The media are a few distinct files, each under many names: the import decodes every name on its own, and
// encoding ten thousand MP3s would take longer than the import itself.
constexpr int kVariants = 16;
constexpr int kSampleRate = 22050;
constexpr int kSoundSeconds = 3;
constexpr int kPictureWidth = 320;
constexpr int kPictureHeight = 240;

std::string readBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// An MP3 of a tone of its own for each variant, written by libsndfile through LAME.
std::string mp3Bytes(int variant, const std::filesystem::path& scratch)
{
    SF_INFO info{};
    info.samplerate = kSampleRate;
    info.channels = 1;
    info.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    const std::string path = (scratch / ("tone" + std::to_string(variant) + ".mp3")).string();
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr) {
        std::fprintf(stderr, "MP3 not written: %s\n", sf_strerror(nullptr));
        std::exit(1);
    }
    std::vector<short> samples(kSampleRate * kSoundSeconds);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<short>(8000 * std::sin(2 * M_PI * (220.0 + 30 * variant) * i / kSampleRate));
    }
    sf_write_short(file, samples.data(), static_cast<sf_count_t>(samples.size()));
    sf_close(file);
    return readBytes(path);
}

// A JPEG of a gradient of its own for each variant, at quality 90 as a camera or a web page gives one.
std::string jpegBytes(int variant)
{
    std::vector<unsigned char> rgb(std::size_t(kPictureWidth) * kPictureHeight * 3);
    for (std::size_t i = 0; i < rgb.size(); ++i) {
        rgb[i] = static_cast<unsigned char>((i / 3 % kPictureWidth) + (i / 3 / kPictureWidth) * variant + i % 3 * 60);
    }
    return bench::encodeDirectly(rgb, kPictureWidth, kPictureHeight, 90);
}

// The writer: a deck of `notes` notes, each with a picture on its front and a sound on its back.
int writeMedia(int notes, const std::string& deckPath)
{
    const std::filesystem::path scratch = std::filesystem::path(deckPath).parent_path();
    std::vector<std::string> sounds;
    std::vector<std::string> pictures;
    for (int v = 0; v < kVariants; ++v) {
        sounds.push_back(mp3Bytes(v, scratch));
        pictures.push_back(jpegBytes(v));
        std::ofstream(scratch / ("picture" + std::to_string(v) + ".jpg"), std::ios::binary) << pictures.back();
    }
    test::AnkiDeck deck(test::AnkiDeck::Layout::Latest);
    const auto basic = deck.addNoteType("Basic", false, {"Front", "Back"}, {{"{{Front}}", "{{Back}}"}});
    const auto words = deck.addDeck({"音声と画像"});
    for (int i = 0; i < notes; ++i) {
        const std::string n = std::to_string(i);
        deck.addNote(basic, words,
                     {"語 " + n + "<img src=\"p" + n + ".jpg\">", "word " + n + "[sound:s" + n + ".mp3]"});
        deck.addMedia("p" + n + ".jpg", pictures[i % kVariants]);
        deck.addMedia("s" + n + ".mp3", sounds[i % kVariants]);
    }
    deck.write(deckPath);
    return 0;
}

// libsndfile and libjpeg alone over the same `notes` sounds and pictures, in seconds.
double directSeconds(int notes, const std::filesystem::path& scratch)
{
    std::vector<std::string> pictures;
    for (int v = 0; v < kVariants; ++v) {
        pictures.push_back(readBytes(scratch / ("picture" + std::to_string(v) + ".jpg")));
    }
    std::vector<short> samples(8192);
    std::vector<unsigned char> rgb;
    std::size_t written = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < notes; ++i) {
        const std::string path = (scratch / ("tone" + std::to_string(i % kVariants) + ".mp3")).string();
        SF_INFO info{};
        SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
        while (sf_read_short(file, samples.data(), static_cast<sf_count_t>(samples.size())) > 0) {
        }
        sf_close(file);
        const std::string& jpeg = pictures[i % kVariants];
        bench::decodeDirectly({reinterpret_cast<const unsigned char*>(jpeg.data()), jpeg.size()}, rgb);
        written += bench::encodeDirectly(rgb, kPictureWidth, kPictureHeight, 75).size();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return written > 0 ? seconds : -1;
}

// Runs this program again with `args`, and returns the child's peak resident memory in KiB, or -1 on failure.
// A process of its own each: a child forked from a large process would start with its pages counted.
long runSelf(const char* self, const std::vector<std::string>& args)
{
    // What this process printed comes before what the child prints.
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        std::vector<char*> argv{const_cast<char*>(self)};
        for (const std::string& arg : args) {
            argv.push_back(const_cast<char*>(arg.c_str()));
        }
        argv.push_back(nullptr);
        execv(self, argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? usage.ru_maxrss : -1;
}

void measure(const char* self, int notes)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("anki-bench-" + std::to_string(notes));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "DATA");
    const std::string deckPath = (dir / "deck.apkg").string();
    if (runSelf(self, {"--write", std::to_string(notes), deckPath}) < 0) {
        std::printf("%8d notes: the deck could not be written\n", notes);
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    const long peak = runSelf(self, {"--import", deckPath, (dir / "DATA").string()});
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%8d notes: %6.1f us per card, peak memory %6.1f MiB%s\n", notes, seconds * 1e6 / notes, peak / 1024.0,
                peak < 0 ? " (failed)" : "");
    std::filesystem::remove_all(dir);
}

// The import against libsndfile and libjpeg alone, in turn for `rounds` pairs: each pair's ratio, then their median
// and spread against the goal, with the largest peak memory of the imports.
void measureMedia(const char* self, int notes, int rounds)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "anki-bench-media";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string deckPath = (dir / "deck.apkg").string();
    if (runSelf(self, {"--write-media", std::to_string(notes), deckPath}) < 0) {
        std::printf("the deck could not be written\n");
        return;
    }
    std::printf("%d notes with a %dx%d JPEG and a %d s MP3 each\n", notes, kPictureWidth, kPictureHeight,
                kSoundSeconds);
    std::vector<double> ratios;
    long largestPeak = 0;
    for (int round = 1; round <= rounds; ++round) {
        std::filesystem::remove_all(dir / "DATA");
        std::filesystem::create_directories(dir / "DATA");
        const auto start = std::chrono::steady_clock::now();
        const long peak = runSelf(self, {"--import", deckPath, (dir / "DATA").string()});
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double direct = directSeconds(notes, dir);
        if (peak < 0 || direct < 0) {
            std::printf("round %d failed\n", round);
            std::filesystem::remove_all(dir);
            return;
        }
        largestPeak = std::max(largestPeak, peak);
        ratios.push_back(seconds / direct);
        std::printf("round %d: import %.2f s, libsndfile and libjpeg alone %.2f s, ratio %.2f, peak memory %.1f MiB\n",
                    round, seconds, direct, ratios.back(), peak / 1024.0);
    }
    std::sort(ratios.begin(), ratios.end());
    const double median = ratios[ratios.size() / 2];
    const double peakBytes = largestPeak * 1024.0;
    std::printf(
        "import / direct: median %.2f (%.2f to %.2f over %d rounds), peak %.1f MB [goal <= 1.5x, <= 200 MB] %s\n",
        median, ratios.front(), ratios.back(), rounds, peakBytes / 1e6,
        median <= 1.5 && peakBytes <= 200e6 ? "met" : "MISSED");
    std::filesystem::remove_all(dir);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "--import") {
        return importOnly(argv[2], argv[3]);
    }
    if (argc == 4 && std::string(argv[1]) == "--write") {
        return writeOnly(std::atoi(argv[2]), argv[3]);
    }
    if (argc == 4 && std::string(argv[1]) == "--write-media") {
        return writeMedia(std::atoi(argv[2]), argv[3]);
    }
    if (argc >= 2 && std::string(argv[1]) == "--media") {
        measureMedia(argv[0], argc > 2 ? std::atoi(argv[2]) : 10000, argc > 3 ? std::max(1, std::atoi(argv[3])) : 5);
        return 0;
    }
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i) {
        sizes.push_back(std::atoi(argv[i]));
    }
    if (sizes.empty()) {
        sizes = {10000, 100000, 1000000};
    }
    for (const int notes : sizes) {
        measure(argv[0], notes);
    }
    return 0;
}
