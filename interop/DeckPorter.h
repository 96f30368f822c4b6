#pragma once

#include "interop/AnkiExport.h"
#include "interop/AnkiImport.h"

#include <cstdint>
#include <functional>
#include <string>

namespace sumire {

class LearningRecord;
class Library;
class NoticeSink;

// The reading and writing of Anki decks as the windows ask for them. The readers and writers bring libzip,
// zstd, libsndfile, libwebp, libxml2, protobuf and the crypto library with them, which the program's start
// should not wait for: the program installs a DeferredDeckPorter, which loads the real one from a module
// beside the program with the first deck. The tool calls AnkiImport and AnkiExport itself.
class DeckPorter {
public:
    enum class Code : std::int32_t { Unavailable = 0, Count };
    using enum Code;
    friend const char* messageOf(Code code);
    // Unavailable names the module that could not be loaded.
    using Error = ErrorOf<Code>;

    // What AnkiExport is made with, and its progress.
    struct Export {
        BookStore& book;
        std::string deckName;
        LearningRecord* record;
        std::string key;
        NoticeSink& notices;
        std::function<bool(std::size_t done, std::size_t total)> progress;
    };

    virtual ~DeckPorter() = default;

    // AnkiImport::run over `library`, and the line that tells a book it made.
    virtual AnkiImport::Result importDeck(const Library& library, const std::string& deckPath, const std::string& group,
                                          ImportListener& listener) = 0;
    virtual std::string bookLine(const Library& library, const AnkiImport::MadeBook& book) = 0;
    // AnkiExport::run of `job` into `path`, and the sentence that tells its outcome.
    virtual bool exportDeck(const Export& job, const std::string& path, AnkiExport::Summary& summary) = 0;
    virtual std::string sentence(const AnkiExport::Summary& summary, const std::string& path) = 0;

    // The porter the windows use; the caller keeps ownership and uninstalls it before destroying it.
    static void install(DeckPorter* porter);
    // Throws Unavailable when none is installed.
    static DeckPorter& installed();
};

} // namespace sumire
