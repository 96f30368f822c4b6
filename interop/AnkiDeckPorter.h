#pragma once

#include "interop/DeckPorter.h"

namespace sumire {

// The deck porter itself, over AnkiImport and AnkiExport: what the program's module makes, and what tests
// install directly.
class AnkiDeckPorter : public DeckPorter {
public:
    AnkiImport::Result importDeck(const Library& library, const std::string& deckPath, const std::string& group,
                                  ImportListener& listener) override;
    std::string bookLine(const Library& library, const AnkiImport::MadeBook& book) override;
    bool exportDeck(const Export& job, const std::string& path, AnkiExport::Summary& summary) override;
    std::string sentence(const AnkiExport::Summary& summary, const std::string& path) override;
};

} // namespace sumire
