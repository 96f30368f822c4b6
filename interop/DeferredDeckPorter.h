#pragma once

#include "interop/DeckPorter.h"
#include "platform/posix/LoadedModule.h"

#include <string>

namespace sumire {

// The program's deck porter: the real one lives in a module beside the program with the libraries it reads and
// writes decks with, loaded with the first deck. A module that cannot be loaded fails each deck with Unavailable.
class DeferredDeckPorter : public DeckPorter {
public:
    // The name of the module's one entry: `DeckPorter* sumire_create_deck_porter()`.
    static constexpr const char* kFactoryName = "sumire_create_deck_porter";
    // The module's file name beside the program.
    static constexpr const char* kModuleName = "sumire-decks.so";

    explicit DeferredDeckPorter(std::string modulePath);

    AnkiImport::Result importDeck(const Library& library, const std::string& deckPath, const std::string& group,
                                  ImportListener& listener) override;
    std::string bookLine(const Library& library, const AnkiImport::MadeBook& book) override;
    bool exportDeck(const Export& job, const std::string& path, AnkiExport::Summary& summary) override;
    std::string sentence(const AnkiExport::Summary& summary, const std::string& path) override;

private:
    DeckPorter& real();

    std::string m_path;
    LoadedModule<DeckPorter> m_module;
};

} // namespace sumire
