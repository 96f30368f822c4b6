// The import of an Anki deck at three sizes, to show that it streams: the time per card and the peak memory of
// the importing process stay nearly flat from ten thousand notes to a million. Each deck is written first, then
// imported by a process of its own, whose peak resident memory the system reports when it ends (a deck of small
// notes, so that the figures show what grows with the count of cards).
//   AnkiImportBench [NOTES...]     10000 100000 1000000 without an argument
// Build in Release for figures worth reading.

#include "interop/AnkiImport.h"
#include "support/AnkiDeck.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace sumire;

namespace {

class Quiet : public AnkiImport::Listener {
public:
    void progress(std::uint64_t, std::uint64_t) override {}
    bool cancelled() override { return false; }
};

// The child: imports `deck` into `data` and prints the books' count of questions.
int importOnly(const std::string& deck, const std::string& data)
{
    const Library library(data);
    Quiet quiet;
    const AnkiImport::Result result = AnkiImport(library).run(deck, library.dataDirectory(), quiet);
    std::int64_t questions = 0;
    for (const AnkiImport::MadeBook& book : result.books) {
        questions += book.questions;
    }
    std::printf("%zu books, %lld questions\n", result.books.size(), static_cast<long long>(questions));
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

// Runs this program again with `args`, and returns the child's peak resident memory in KiB, or -1 on failure.
// A process of its own each: a child forked from a large process would start with its pages counted.
long runSelf(const char* self, const std::vector<std::string>& args)
{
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

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "--import") {
        return importOnly(argv[2], argv[3]);
    }
    if (argc == 4 && std::string(argv[1]) == "--write") {
        return writeOnly(std::atoi(argv[2]), argv[3]);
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
